#pragma once

#include <array>
#include <optional>
#include <string>

namespace platform {
class RegistryStore;
}

namespace installer {

// The four destination folders, in the dialog's order.
enum FolderRole { CobFolder, SpriteFolder, SoundFolder, TextFolder, FolderRoleCount };

using FolderSet = std::array<std::string, FolderRoleCount>;

struct GameFolders {
    FolderSet creatures1;
    FolderSet creatures2;
    // Why a game's folders could not be read from the registry at all (not
    // that they are missing); that game's four folders are then empty.
    std::optional<std::string> creatures1Failure;
    std::optional<std::string> creatures2Failure;

    const FolderSet& ForGame(bool creatures2Package) const { return creatures2Package ? creatures2 : creatures1; }
    const std::optional<std::string>& FailureFor(bool creatures2Package) const
    {
        return creatures2Package ? creatures2Failure : creatures1Failure;
    }
};

// Reads both games' folders from their keys under HKEY_LOCAL_MACHINE. A game
// without a key keeps currentFolder for all four; a missing value is warned
// about and leaves that game's later folders at currentFolder. The text folder
// is the COB folder once all three values were read. A registry that cannot
// be read gives that game no folders and its failure, without a warning: the
// caller says so.
GameFolders ReadGameFolders(platform::RegistryStore& registry, const std::string& currentFolder);

// An existing folder becomes its absolute, normalised path; anything else stays.
void NormalizeFolderPath(std::string& folder);

} // namespace installer
