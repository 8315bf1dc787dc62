#pragma once

#include "scripting/game_link/game_installations.h"
#include "script_editor_settings.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace scripting {

// What the script editor needs of the main editor: its window as owner, the
// editor's settings (changed in place), the open document's game, the help
// file and the games' folders (for the chemical names).
struct ScriptEditorContext {
    QWidget* owner = nullptr;
    ScriptEditorSettings& settings;
    int32_t cobType = 0;
    QString helpFile;
    const GameInstallations& games;
};

} // namespace scripting
