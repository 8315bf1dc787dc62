#pragma once

#include "script_editor_settings.h"

#include <QList>

namespace scripting {

// The values the script editor and its options accept; settings read from the
// registry are brought within them before they are used.
inline constexpr int MinimumTabSize = 1;
inline constexpr int MaximumTabSize = 32;

// The font sizes the options offer, in their order.
const QList<int16_t>& ScriptEditorFontSizes();

// The tab size within 1-32, the font size the nearest one offered.
void ClampScriptEditorFormatting(ScriptEditorSettings& settings);

} // namespace scripting
