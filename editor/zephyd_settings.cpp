/*
 * Reads and writes the editor's settings under the current user's product key, and finds the two
 * games under the local machine's keys. LoadSettings sets the palette path, reads the product key
 * through the Read helpers, works out the current folders and then looks for the games. Each Read
 * helper leaves its field unchanged when the value is missing or does not parse. SaveSettings
 * writes every stored field back as text in forms the readers accept, and StartCreatures1 starts
 * the game from the folder that FindCreatures1 recorded.
 */
#include "zephyd_settings.h"

#include "core/media/game_palette.h"
#include "core/settings/registry_key.h"
#include "platform/message_box.h"
#include "platform/qt/program_start.h"
#include "platform/qt/text_codec.h"
#include "platform/wine_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <limits>
#include <optional>

namespace editor {
namespace {

const char* const kProductKey = "SOFTWARE\\Drovane\\Zephyd\\1.x";
// The two game keys are only opened for reading; whether a key opens is what marks that game as
// installed.
const char* const kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const char* const kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";

// Empty when the value cannot be read; the text read is taken as UTF-8.
std::optional<QString> ReadText(settings::RegistryKey& key, const char* name)
{
    std::string value;
    if (!key.GetKeyValue(name, value, false))
        return std::nullopt;
    return platform::FromUtf8(value);
}

// A stored number that does not read as a whole number of its width keeps the default.
template <typename Number>
void ReadNumber(settings::RegistryKey& key, const char* name, Number& variable)
{
    const std::optional<QString> text = ReadText(key, name);
    if (!text)
        return;
    bool ok = false;
    // The number must also fit the field's type: "  40 " gives 40, while "5000000000" is refused
    // for an int32_t and the field keeps its value.
    const qlonglong number = text->trimmed().toLongLong(&ok);
    if (ok && number >= std::numeric_limits<Number>::min() && number <= std::numeric_limits<Number>::max())
        variable = static_cast<Number>(number);
}

// "True" and "False" in any case, or a number (non-zero is true); anything else keeps the default.
void ReadBoolean(settings::RegistryKey& key, const char* name, bool& variable)
{
    const std::optional<QString> text = ReadText(key, name);
    if (!text)
        return;
    const QString trimmed = text->trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        variable = true;
        return;
    }
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        variable = false;
        return;
    }
    bool ok = false;
    // Any number counts, so "0.5" reads as true and "0" or "0.0" as false.
    const double number = trimmed.toDouble(&ok);
    if (ok)
        variable = number != 0.0;
}

void ReadTextInto(settings::RegistryKey& key, const char* name, QString& variable)
{
    if (const std::optional<QString> text = ReadText(key, name))
        variable = *text;
}

bool GameKeyExists(const char* subKey)
{
    settings::RegistryKey key;
    return key.OpenKey(settings::HKEY_LOCAL_MACHINE, subKey, false);
}

// The game of new documents when none is stored.
void ChooseGameVersion(ZephydSettings& settings, const ChooseDefaultGame& chooseDefaultGame)
{
    // The default is 2 with no Creatures 1 key, and 1 with Creatures 1 but no Creatures 2.
    settings.UseCreaturesVersion = 2;
    if (!GameKeyExists(kCreatures1Key))
        return;
    if (!GameKeyExists(kCreatures2Key)) {
        settings.UseCreaturesVersion = 1;
        return;
    }
    // With both games the value stays 2 unless the callback changes it; an empty callback leaves
    // 2.
    if (chooseDefaultGame)
        chooseDefaultGame(settings);
}

void ReadProductKey(settings::RegistryKey& key, ZephydSettings& settings,
                    const ChooseDefaultGame& chooseDefaultGame)
{
    // The fields are reset to their defaults before reading, so a value missing from the key gives
    // the default rather than what the object held before.
    settings.CLIAlwaysOnTop = false;
    scripting::ScriptEditorSettings& editor = settings.ScriptEditor;
    editor = scripting::ScriptEditorSettings{};
    ReadBoolean(key, "CLIAlwaysOnTop", settings.CLIAlwaysOnTop);
    ReadNumber(key, "ScriptEditorTabSize", editor.ScriptEditorTabSize);
    ReadTextInto(key, "ScriptEditorFontName", editor.ScriptEditorFontName);
    ReadNumber(key, "ScriptEditorFontSize", editor.ScriptEditorFontSize);
    ReadNumber(key, "ScriptEditorLeft", editor.ScriptEditorLeft);
    ReadNumber(key, "ScriptEditorTop", editor.ScriptEditorTop);
    ReadNumber(key, "ScriptEditorWidth", editor.ScriptEditorWidth);
    ReadNumber(key, "ScriptEditorHeight", editor.ScriptEditorHeight);
    ReadBoolean(key, "ScriptEditorMaximised", editor.ScriptEditorMaximised);
    // The default folders are cleared first, so a missing value leaves them empty, and
    // LoadSettings then falls back to the start folder.
    settings.DefaultLoadFolder.clear();
    settings.DefaultSaveFolder.clear();
    ReadTextInto(key, "DefaultLoadFolder", settings.DefaultLoadFolder);
    ReadTextInto(key, "DefaultSaveFolder", settings.DefaultSaveFolder);
    settings.RecentFiles.ReadFromRegistry(key);

    // Left unset only when the value is absent; only then is the default game chosen below.
    std::optional<int32_t> version;
    if (const std::optional<QString> text = ReadText(key, "UseCreaturesVersion")) {
        bool ok = false;
        const qlonglong number = text->trimmed().toLongLong(&ok);
        // A number other than a game's reads as Creatures 2, as a text that is no number does.
        version = ok && (number == 1 || number == 2) ? static_cast<int32_t>(number) : 2;
    }
    // The key is closed before the default game is chosen, which may run the callback.
    key.CloseKey();
    if (version)
        settings.UseCreaturesVersion = *version;
    else
        ChooseGameVersion(settings, chooseDefaultGame);
}

const char* BooleanText(bool value)
{
    return value ? "True" : "False";
}

void FindCreatures1(scripting::GameInstallations& games)
{
    // Reset first, so a machine without the key reports the game as absent even when the object
    // was filled before.
    games.Creatures1Installed = false;
    settings::RegistryKey key;
    if (!key.OpenKey(settings::HKEY_LOCAL_MACHINE, kCreatures1Key, false))
        return;
    // The game counts as installed once the key opens, even without a "Main Directory"; the folder
    // and command line then keep what they held.
    games.Creatures1Installed = true;
    if (const std::optional<QString> folder = ReadText(key, "Main Directory")) {
        games.Creatures1Directory = *folder;
        // The executable's path is quoted and followed by "-embedding"; StartCreatures1 shows this
        // text when starting fails.
        games.Creatures1CommandLine = QLatin1Char('"')
            + scripting::GameFilePath(*folder, QStringLiteral("Creatures.exe"))
            + QStringLiteral("\" -embedding");
    }
    key.CloseKey();
}

void FindCreatures2(scripting::GameInstallations& games)
{
    games.Creatures2Installed = false;
    settings::RegistryKey key;
    if (!key.OpenKey(settings::HKEY_LOCAL_MACHINE, kCreatures2Key, false))
        return;
    games.Creatures2Installed = true;
    // Each of the three folders is read on its own, and a missing one keeps its earlier value.
    ReadTextInto(key, "Main Directory", games.Creatures2Directory);
    ReadTextInto(key, "Sounds Directory", games.Creatures2SoundsDirectory);
    ReadTextInto(key, "Images Directory", games.Creatures2ImagesDirectory);
    key.CloseKey();
}

} // namespace

void LoadSettings(ZephydSettings& settings, const ChooseDefaultGame& chooseDefaultGame)
{
    // The palette path is set up before anything else and does not depend on the registry.
    media::InitialisePalettePath();
    settings.PaletteFile = platform::FromUtf8(media::PaletteFile());

    settings::RegistryKey key;
    // When the key does not open, nothing is read and no default game is chosen, so every field,
    // UseCreaturesVersion included, keeps the value it had.
    if (key.OpenKey(settings::HKEY_CURRENT_USER, kProductKey, true))
        ReadProductKey(key, settings, chooseDefaultGame);

    // An empty default folder means the folder the process started in; a stored one is used as it
    // is, without checking that it exists.
    const QString startFolder = QDir::currentPath();
    settings.CurrentLoadFolder = settings.DefaultLoadFolder.isEmpty() ? startFolder : settings.DefaultLoadFolder;
    settings.CurrentSaveFolder = settings.DefaultSaveFolder.isEmpty() ? startFolder : settings.DefaultSaveFolder;
    // The games are looked for on every start, after the product key.
    FindCreaturesInstallations(settings.Games);
}

void SaveSettings(const ZephydSettings& settings)
{
    settings::RegistryKey key;
    // When the key does not open, nothing is written.
    if (!key.OpenKey(settings::HKEY_CURRENT_USER, kProductKey, true))
        return;
    const scripting::ScriptEditorSettings& editor = settings.ScriptEditor;
    // Every value is written as REG_SZ text: numbers in decimal through std::to_string, booleans
    // as "True" or "False", which ReadNumber and ReadBoolean read back.
    const auto text = [&key](const char* name, const std::string& value) {
        key.SetKeyValue(name, settings::REG_SZ, value);
    };
    const auto number = [&text](const char* name, long long value) { text(name, std::to_string(value)); };
    text("CLIAlwaysOnTop", BooleanText(settings.CLIAlwaysOnTop));
    number("UseCreaturesVersion", settings.UseCreaturesVersion);
    number("ScriptEditorTabSize", editor.ScriptEditorTabSize);
    text("ScriptEditorFontName", platform::ToUtf8(editor.ScriptEditorFontName));
    number("ScriptEditorFontSize", editor.ScriptEditorFontSize);
    number("ScriptEditorLeft", editor.ScriptEditorLeft);
    number("ScriptEditorTop", editor.ScriptEditorTop);
    number("ScriptEditorWidth", editor.ScriptEditorWidth);
    number("ScriptEditorHeight", editor.ScriptEditorHeight);
    text("ScriptEditorMaximised", BooleanText(editor.ScriptEditorMaximised));
    text("DefaultLoadFolder", platform::ToUtf8(settings.DefaultLoadFolder));
    text("DefaultSaveFolder", platform::ToUtf8(settings.DefaultSaveFolder));
    // The recent files are written to the same key before it is closed.
    settings.RecentFiles.WriteToRegistry(key);
    key.CloseKey();
}

void FindCreaturesInstallations(scripting::GameInstallations& games)
{
    FindCreatures1(games);
    FindCreatures2(games);
}

bool StartCreatures1(const scripting::GameInstallations& games)
{
    if (games.Creatures1CommandLine.isEmpty())
        return true;
    // The command line is kept for what reads it; the program is started from
    // the folder itself, so that no character of it can pick another program.
    const QString& folder = games.Creatures1Directory;
    // The recorded folder must name a local folder before anything is started.
    if (!platform::IsLocalFolder(platform::ToUtf8(folder))) {
        platform::ShowMessageBox("Creatures 1 could not be started: the folder \"" + platform::ToUtf8(folder) +
                                     "\" could not be found.",
                                 "Zephyd", platform::MessageIcon::Exclamation);
        return false;
    }
    QString program = scripting::GameFilePath(folder, QStringLiteral("Creatures.exe"));
    QStringList arguments{QStringLiteral("-embedding")};
    // When wine is on the PATH, it runs the executable with "-embedding"; otherwise the executable
    // is started directly.
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (!wine.isEmpty()) {
        arguments.prepend(program);
        program = wine;
    }
    if (platform::StartProgram(program, arguments))
        return true;
    // The box shows the stored command line, not the program and arguments that were tried.
    platform::ShowMessageBox("Creatures 1 could not be started: " + platform::ToUtf8(games.Creatures1CommandLine),
                             "Zephyd", platform::MessageIcon::Exclamation);
    return false;
}

} // namespace editor
