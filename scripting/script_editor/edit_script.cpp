/*
 * Converts the stored script to editor text, runs a modal script editor on it, and converts the
 * result back to the stored form only when the editor reports a save.
 */
#include "edit_script.h"

#include "frm_script_editor.h"
#include "script_text.h"

namespace scripting {

bool EditScript(const ScriptEditorContext& context, const QString& caption, std::string& script)
{
    frmScriptEditor editor(context);
    QString text = ScriptToEditorText(script);
    if (!editor.Display(caption, text))
        return false;
    script = EditorTextToScript(text);
    return true;
}

} // namespace scripting
