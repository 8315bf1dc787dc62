#pragma once

#include "core/settings/mru_files.h"
#include "core/settings/settings_reader.h"
#include "core/settings/unreadable_settings.h"
#include "scripting/game_link/game_installations.h"
#include "scripting/script_editor/script_editor_settings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace editor {

// The main editor's process-wide settings and what it found of the games. One
// object lives as long as the main window; every window of the editor reads and
// changes it in place, and at exit it writes back to the registry what it
// changed, so that another instance's changes stored meanwhile are kept.
struct ZephydSettings {
    // Stored under HKEY_CURRENT_USER "SOFTWARE\Drovane\Zephyd\1.x".
    bool CLIAlwaysOnTop = false;
    int32_t UseCreaturesVersion = 0;
    scripting::ScriptEditorSettings ScriptEditor;
    QString DefaultLoadFolder;
    QString DefaultSaveFolder;
    settings::MRUFiles RecentFiles;
    // The stored values as this instance read them.
    settings::SettingsSnapshot AsRead;
    // Why the settings could not be read at start, if they could not: then
    // the stored ones are not written over at exit.
    std::optional<std::string> ReadFailure;

    // Set at start-up, never stored.
    QString CurrentLoadFolder;
    QString CurrentSaveFolder;
    scripting::GameInstallations Games;
    QString PaletteFile;
};

// Asked once, at a first start that finds both games: lets the user choose the
// game of new documents (the Preferences dialog on its Defaults tab) and stores
// the choice in the settings. Leaving them unchanged means "no choice".
using ChooseDefaultGame = std::function<void(ZephydSettings&)>;

void LoadSettings(ZephydSettings& settings, const ChooseDefaultGame& chooseDefaultGame);
// Writes the values changed since LoadSettings (and those the key lacks), and
// adds the files opened since to the recent files as stored now.
// Gives how they were saved: nothing written after a failed read.
settings::SettingsSave SaveSettings(ZephydSettings& settings);
// A read of the games' keys that could not read the registry sets readFailure, when given and unset.
void FindCreaturesInstallations(scripting::GameInstallations& games,
                                std::optional<std::string>* readFailure = nullptr);
// Starts Creatures 1 from its command line; false (after a box that says why)
// when it cannot start, or ends at once with a failure.
bool StartCreatures1(const scripting::GameInstallations& games);

} // namespace editor
