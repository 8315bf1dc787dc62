/*
 * Reads the games' destination folders from their keys under HKEY_LOCAL_MACHINE, driven by one
 * GameKey table for each game. ReadGame first sets all four folders to the current folder. It then
 * replaces each of the first three with its registry value when that value is an existing folder,
 * and copies the COB folder into the text folder. It tells a missing key or value, which leaves
 * fallbacks and at most a warning, from a registry that cannot be read at all, which gives an
 * empty set and the failure text. NormalizeFolderPath cleans the values of any game whose key asks
 * for it.
 */
#include "game_folders.h"

#include "installer_messages.h"
#include "platform/registry_store.h"
#include "platform/wine_registry.h"

#include <filesystem>
#include <optional>

namespace installer {

namespace {

// The registry's string buffer holds 259 characters and a terminator.
constexpr std::size_t kLongestFolder = 259;

// values[i] and warnings[i] belong to FolderRole i, for the COB, sprite and sound folders in that
// order; the text folder has no value of its own.
struct GameKey {
    const char* game;
    const char* path;
    std::array<const char*, 3> values;   // COB, sprite, sound
    std::array<const char*, 3> warnings; // shown when that value cannot be read
    // Only Creatures 1's values are normalised.
    bool normalize;
};

const GameKey kCreatures1{
    "Creatures 1",
    "SOFTWARE\\Millennium Interactive\\Creatures\\1.0",
    {"Main Directory", "Image Directory", "Sound Directory"},
    {"Could not get the Creatures 1 Main Directory from the registry!",
     "Could not get the Creatures 1 Image Directory from the registry!",
     "Could not get the Creatures 1 Sound Directory from the registry!"},
    true};

const GameKey kCreatures2{
    "Creatures 2",
    "SOFTWARE\\CyberLife Technology\\Creatures 2\\1.0",
    {"Objects Directory", "Images Directory", "Sounds Directory"},
    {"Could not get the Creatures 2 Object Directory from the registry!",
     "Could not get the Creatures 2 Image Directory from the registry!",
     "Could not get the Creatures 2 Sound Directory from the registry!"},
    false};

std::optional<std::string> FolderValue(platform::RegistryStore& registry, const GameKey& key, const char* name)
{
    const auto value = registry.GetValue(platform::RegistryRoot::LocalMachine, key.path, name);
    if (!value)
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&*value);
    // A value that is not a string, or that is longer than the 259-character buffer, counts as
    // missing, so the caller warns about it.
    if (text == nullptr || text->size() > kLongestFolder)
        return std::nullopt;
    return *text;
}

FolderSet ReadGame(platform::RegistryStore& registry, const GameKey& key, const std::string& currentFolder,
                   std::optional<std::string>& failure)
{
    FolderSet folders;
    // Every role starts at the current folder, so any value not taken leaves that fallback in
    // place.
    folders.fill(currentFolder);
    // Whether the last read could not read the registry at all; failure says why.
    const auto couldNotRead = [&] {
        // LastReadFailure is asked straight after a read, so it tells about that read.
        failure = registry.LastReadFailure();
        return failure.has_value();
    };
    // A missing key means either that the registry could not be read (empty set) or that the game
    // is not installed (all four at the current folder, with no warning).
    if (!registry.KeyExists(platform::RegistryRoot::LocalMachine, key.path))
        return couldNotRead() ? FolderSet{} : folders;
    for (std::size_t i = 0; i < key.values.size(); ++i) {
        auto value = FolderValue(registry, key, key.values[i]);
        if (!value) {
            if (couldNotRead())
                return FolderSet{};
            // The first missing value ends the reading: for example, with no "Image Directory" the
            // COB folder comes from the registry while the sprite, sound and text folders stay at
            // the current folder.
            ShowInstallerMessage(key.warnings[i], platform::MessageIcon::Exclamation);
            return folders;
        }
        if (key.normalize)
            NormalizeFolderPath(*value);
        // A value naming no existing folder only warns and leaves the fallback, and the loop goes
        // on to the next value.
        if (platform::IsLocalFolder(*value))
            folders[i] = *value;
        else
            ShowInstallerMessage(std::string("The ") + key.game + " " + key.values[i] + " \"" + *value +
                                     "\" could not be found; the current folder is proposed instead.",
                                 platform::MessageIcon::Exclamation);
    }
    // This is reached only when all three values were read; the text folder copies the COB folder,
    // even when that is the fallback.
    folders[TextFolder] = folders[CobFolder];
    return folders;
}

} // namespace

GameFolders ReadGameFolders(platform::RegistryStore& registry, const std::string& currentFolder)
{
    GameFolders folders;
    // ReadGame fills each failure as an out-parameter; Creatures 1 is read first, so its warnings
    // come first.
    folders.creatures1 = ReadGame(registry, kCreatures1, currentFolder, folders.creatures1Failure);
    folders.creatures2 = ReadGame(registry, kCreatures2, currentFolder, folders.creatures2Failure);
    return folders;
}

void NormalizeFolderPath(std::string& folder)
{
    std::error_code error;
    // The error_code overloads report problems without throwing; an empty text or a non-folder is
    // left untouched.
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return;
    // absolute resolves against the working folder, and lexically_normal removes "." and ".."
    // without following links: "/g/c1/./Img/../Img/" becomes "/g/c1/Img/".
    auto path = std::filesystem::absolute(folder, error).lexically_normal();
    if (error)
        return;
    std::string normal = path.string();
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    // A normalised path longer than the registry's limit is dropped, so the value that was read
    // (which fits) is kept.
    if (normal.size() <= kLongestFolder)
        folder = normal;
}

} // namespace installer
