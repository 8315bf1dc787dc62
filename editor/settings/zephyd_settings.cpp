/*
 * Reads and writes the editor's settings in the registry and finds the two games from their
 * machine keys. LoadSettings reads the product key under the current user, falling back to
 * defaults and a game choice when that key cannot be read. It then sets the current load and save
 * folders and looks up the games. The first read failure of any key is kept in ReadFailure, and
 * SaveSettings then writes nothing. StartCreatures1 starts the first game's program, through wine
 * when it is found, and watches it for a short time.
 */
#include "zephyd_settings.h"

#include "core/media/game_palette.h"
#include "core/settings/registry_key.h"
#include "core/settings/settings_reader.h"
#include "core/settings/settings_writer.h"
#include "platform/message_box.h"
#include "platform/qt/program_start.h"
#include "platform/qt/text_codec.h"
#include "platform/wine_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace editor {
namespace {

const char* const kProductKey = "SOFTWARE\\Drovane\\Zephyd\\1.x";
const char* const kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const char* const kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";

// A game that cannot start (under Wine: its program is missing, or Wine cannot
// run it) ends within moments of being started; this long it is watched.
constexpr int kGameStartWatchMs = 3000;
// The editor's stored texts: numbers in the width of their setting, and a
// Boolean may be any number.
constexpr settings::SettingsTextRules kTextRules{.numbersIn16Bits = false, .fractionalBooleans = true};

// Gives nothing when the value cannot be read, so a caller can keep what it had.
std::optional<QString> ReadText(settings::RegistryKey& key, const char* name)
{
    std::string value;
    if (!key.GetKeyValue(name, value, false))
        return std::nullopt;
    return platform::FromUtf8(value);
}

void ReadTextInto(settings::RegistryKey& key, const char* name, QString& variable)
{
    if (const std::optional<QString> text = ReadText(key, name))
        variable = *text;
}

// The setting's current text goes in as the starting value, and whatever the reader leaves in text
// comes back as the setting.
void ReadSetting(settings::SettingsReader& reader, const char* name, QString& setting)
{
    std::string text = platform::ToUtf8(setting);
    reader.Text(name, text);
    setting = platform::FromUtf8(text);
}

void NoteReadFailure(const settings::RegistryKey& key, ZephydSettings& settings)
{
    // Only the first failure is kept; later ones leave it as it is.
    if (!settings.ReadFailure)
        settings.ReadFailure = key.ReadFailure();
}

bool GameKeyExists(const char* subKey, ZephydSettings& settings)
{
    settings::RegistryKey key;
    const bool exists = key.OpenKey(settings::HKEY_LOCAL_MACHINE, subKey, false);
    NoteReadFailure(key, settings);
    return exists;
}

// The game of new documents when none is stored.
void ChooseGameVersion(ZephydSettings& settings, const ChooseDefaultGame& chooseDefaultGame)
{
    // Starts at 2. No key for game 1 keeps 2, game 1 alone gives 1, and with both installed 2
    // stays unless chooseDefaultGame changes it.
    settings.UseCreaturesVersion = 2;
    if (!GameKeyExists(kCreatures1Key, settings))
        return;
    if (!GameKeyExists(kCreatures2Key, settings)) {
        settings.UseCreaturesVersion = 1;
        return;
    }
    // Settings that could not be read are no first start to ask about.
    if (chooseDefaultGame && !settings.ReadFailure)
        chooseDefaultGame(settings);
}

// A number other than a game's reads as Creatures 2, as a text that is no number does.
int32_t GameVersionOf(const std::string& text)
{
    const std::optional<int64_t> number = settings::ParseWholeNumber(text);
    // "1" gives 1 and "2" gives 2; "7" or "x" gives 2.
    return number && (*number == 1 || *number == 2) ? static_cast<int32_t>(*number) : 2;
}

void TakeDefaults(ZephydSettings& settings)
{
    // UseCreaturesVersion and RecentFiles are not touched here; AsRead is emptied so it holds only
    // what this load reads.
    settings.CLIAlwaysOnTop = false;
    settings.ScriptEditor = scripting::ScriptEditorSettings{};
    settings.DefaultLoadFolder.clear();
    settings.DefaultSaveFolder.clear();
    settings.AsRead.clear();
}

void ReadProductKey(settings::RegistryKey& key, ZephydSettings& settings,
                    const ChooseDefaultGame& chooseDefaultGame)
{
    // Defaults come first, so a value that is not stored keeps its default; the reader notes what
    // it reads in AsRead.
    TakeDefaults(settings);
    scripting::ScriptEditorSettings& editor = settings.ScriptEditor;
    settings::SettingsReader reader(key, kTextRules, settings.AsRead);
    reader.Boolean("CLIAlwaysOnTop", settings.CLIAlwaysOnTop);
    reader.WholeNumber("ScriptEditorTabSize", editor.ScriptEditorTabSize);
    ReadSetting(reader, "ScriptEditorFontName", editor.ScriptEditorFontName);
    reader.WholeNumber("ScriptEditorFontSize", editor.ScriptEditorFontSize);
    reader.WholeNumber("ScriptEditorLeft", editor.ScriptEditorLeft);
    reader.WholeNumber("ScriptEditorTop", editor.ScriptEditorTop);
    reader.WholeNumber("ScriptEditorWidth", editor.ScriptEditorWidth);
    reader.WholeNumber("ScriptEditorHeight", editor.ScriptEditorHeight);
    reader.Boolean("ScriptEditorMaximised", editor.ScriptEditorMaximised);
    ReadSetting(reader, "DefaultLoadFolder", settings.DefaultLoadFolder);
    ReadSetting(reader, "DefaultSaveFolder", settings.DefaultSaveFolder);
    settings.RecentFiles.ReadFromRegistry(key);

    // The version is read before the key is closed, and the failure is noted after the last read,
    // the recent files included.
    const std::optional<std::string> version = reader.StoredText("UseCreaturesVersion");
    key.CloseKey();
    NoteReadFailure(key, settings);
    if (version) {
        settings.UseCreaturesVersion = GameVersionOf(*version);
        // The noted value is the one in use: a stored "7" is noted as "2".
        reader.Note("UseCreaturesVersion", std::to_string(settings.UseCreaturesVersion));
    } else {
        // With no stored version, the game is chosen from the installed games, and the caller may
        // be asked.
        ChooseGameVersion(settings, chooseDefaultGame);
    }
}

void FindCreatures1(scripting::GameInstallations& games, settings::RegistryKey& key)
{
    games.Creatures1Installed = false;
    // Installed follows the key alone; the folder and command line change only when Main Directory
    // is read, and keep their earlier values otherwise.
    if (!key.OpenKey(settings::HKEY_LOCAL_MACHINE, kCreatures1Key, false))
        return;
    games.Creatures1Installed = true;
    if (const std::optional<QString> folder = ReadText(key, "Main Directory")) {
        games.Creatures1Directory = *folder;
        // The command line is the quoted path from GameFilePath followed by -embedding.
        games.Creatures1CommandLine = QLatin1Char('"')
            + scripting::GameFilePath(*folder, QStringLiteral("Creatures.exe"))
            + QStringLiteral("\" -embedding");
    }
    key.CloseKey();
}

void FindCreatures2(scripting::GameInstallations& games, settings::RegistryKey& key)
{
    // The second game gets its main, sounds and images folders, each kept as it was when not
    // stored, and no command line.
    games.Creatures2Installed = false;
    if (!key.OpenKey(settings::HKEY_LOCAL_MACHINE, kCreatures2Key, false))
        return;
    games.Creatures2Installed = true;
    ReadTextInto(key, "Main Directory", games.Creatures2Directory);
    ReadTextInto(key, "Sounds Directory", games.Creatures2SoundsDirectory);
    ReadTextInto(key, "Images Directory", games.Creatures2ImagesDirectory);
    key.CloseKey();
}

} // namespace

void LoadSettings(ZephydSettings& settings, const ChooseDefaultGame& chooseDefaultGame)
{
    // The palette path is set whether or not the settings can be read.
    media::InitialisePalettePath();
    settings.PaletteFile = platform::FromUtf8(media::PaletteFile());

    // Cleared so that only this load's failures count.
    settings.ReadFailure.reset();
    settings::RegistryKey key;
    // There are three outcomes. The key opens and is read; or it cannot be read, and defaults and
    // the game choice are taken; or it is simply absent, and the settings keep what they held.
    if (key.OpenKey(settings::HKEY_CURRENT_USER, kProductKey, true)) {
        ReadProductKey(key, settings, chooseDefaultGame);
    } else if (key.ReadFailure()) {
        NoteReadFailure(key, settings);
        TakeDefaults(settings);
        ChooseGameVersion(settings, chooseDefaultGame);
    }

    const QString startFolder = QDir::currentPath();
    // An empty default folder means the working folder at load time.
    settings.CurrentLoadFolder = settings.DefaultLoadFolder.isEmpty() ? startFolder : settings.DefaultLoadFolder;
    settings.CurrentSaveFolder = settings.DefaultSaveFolder.isEmpty() ? startFolder : settings.DefaultSaveFolder;
    // The game lookup runs last and adds its own read failures.
    FindCreaturesInstallations(settings.Games, &settings.ReadFailure);
}

namespace {

void WriteSettings(ZephydSettings& settings, settings::RegistryKey& key)
{
    const scripting::ScriptEditorSettings& editor = settings.ScriptEditor;
    settings::SettingsWriter writer(key, settings.AsRead);
    writer.Boolean("CLIAlwaysOnTop", settings.CLIAlwaysOnTop);
    writer.WholeNumber("UseCreaturesVersion", settings.UseCreaturesVersion);
    writer.WholeNumber("ScriptEditorTabSize", editor.ScriptEditorTabSize);
    writer.Text("ScriptEditorFontName", platform::ToUtf8(editor.ScriptEditorFontName));
    writer.WholeNumber("ScriptEditorFontSize", editor.ScriptEditorFontSize);
    writer.WholeNumber("ScriptEditorLeft", editor.ScriptEditorLeft);
    writer.WholeNumber("ScriptEditorTop", editor.ScriptEditorTop);
    writer.WholeNumber("ScriptEditorWidth", editor.ScriptEditorWidth);
    writer.WholeNumber("ScriptEditorHeight", editor.ScriptEditorHeight);
    writer.Boolean("ScriptEditorMaximised", editor.ScriptEditorMaximised);
    writer.Text("DefaultLoadFolder", platform::ToUtf8(settings.DefaultLoadFolder));
    writer.Text("DefaultSaveFolder", platform::ToUtf8(settings.DefaultSaveFolder));
    settings.RecentFiles.StoreAdditions(key);
}

} // namespace

settings::SettingsSave SaveSettings(ZephydSettings& settings)
{
    if (settings.ReadFailure)
        return {}; // what is stored may hold more than this instance could read
    // The callback writes into the key SaveSettingsInKey opens for the product path.
    return settings::SaveSettingsInKey(kProductKey, [&settings](settings::RegistryKey& key) {
        WriteSettings(settings, key);
    });
}

void FindCreaturesInstallations(scripting::GameInstallations& games, std::optional<std::string>* readFailure)
{
    // Both keys live until the loop, so their failures can be read after the lookups; the first
    // failure found is kept, and a null readFailure skips this.
    settings::RegistryKey creatures1;
    FindCreatures1(games, creatures1);
    settings::RegistryKey creatures2;
    FindCreatures2(games, creatures2);
    for (const settings::RegistryKey* key : {&creatures1, &creatures2})
        if (readFailure != nullptr && !*readFailure)
            *readFailure = key->ReadFailure();
}

bool StartCreatures1(const scripting::GameInstallations& games)
{
    // With no known command line nothing is started, and the answer is still true.
    if (games.Creatures1CommandLine.isEmpty())
        return true;
    // The command line is kept for what reads it; the program is started from
    // the folder itself, so that no character of it can pick another program.
    const QString& folder = games.Creatures1Directory;
    // The folder must be a local folder before anything is started.
    if (!platform::IsLocalFolder(platform::ToUtf8(folder))) {
        platform::ShowMessageBox("Creatures 1 could not be started: the folder \"" + platform::ToUtf8(folder) +
                                     "\" could not be found.",
                                 "Zephyd", platform::MessageIcon::Exclamation);
        return false;
    }
    QString program = scripting::GameFilePath(folder, QStringLiteral("Creatures.exe"));
    QStringList arguments{QStringLiteral("-embedding")};
    // With wine on PATH the game runs as wine <program> -embedding; without it, the program is run
    // directly.
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (!wine.isEmpty()) {
        arguments.prepend(program);
        program = wine;
    }
    std::string complaint;
    // kGameStartWatchMs bounds the watch, so a start that fails at once is reported here.
    if (platform::StartProgramWatched(program, arguments, kGameStartWatchMs, complaint))
        return true;
    // The box shows the stored command line, not the program actually run, and adds the complaint,
    // labelled as Wine's when the game was run through wine.
    std::string text = "Creatures 1 could not be started: " + platform::ToUtf8(games.Creatures1CommandLine);
    if (!complaint.empty())
        text += (wine.isEmpty() ? "\n\n" : "\n\nWine said:\n") + complaint;
    platform::ShowMessageBox(text, "Zephyd", platform::MessageIcon::Exclamation);
    return false;
}

} // namespace editor
