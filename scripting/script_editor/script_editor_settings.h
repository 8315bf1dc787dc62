#pragma once

#include <QString>

#include <cstdint>

namespace scripting {

// The script editor's placement, font and tab size. The main editor's settings
// module reads them at start-up and stores them at exit; the script editor and
// its options dialog change them in place. Placement is in twips, -1 for none.
struct ScriptEditorSettings {
    int16_t ScriptEditorTabSize = 4;
    QString ScriptEditorFontName = QStringLiteral("Courier New");
    int16_t ScriptEditorFontSize = 9;
    int32_t ScriptEditorLeft = -1;
    int32_t ScriptEditorTop = -1;
    int32_t ScriptEditorWidth = -1;
    int32_t ScriptEditorHeight = -1;
    bool ScriptEditorMaximised = false;
};

} // namespace scripting
