#pragma once

#include "script_editor_context.h"

#include <QString>

#include <string>

namespace scripting {

// Edits a copy of script (its stored form: Windows-1252, CR LF) in a new
// modal script editor titled caption. True when the user saved, with script
// holding the edited text; false leaves script unchanged.
bool EditScript(const ScriptEditorContext& context, const QString& caption, std::string& script);

} // namespace scripting
