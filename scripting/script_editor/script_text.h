#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace scripting {

// A stored script (Windows-1252 bytes, lines ending in CR LF) as the editor box
// holds it (lines ending in "\n"), and back.
QString ScriptToEditorText(std::string_view script);
std::string EditorTextToScript(const QString& text);

} // namespace scripting
