#include "script_text.h"

#include "platform/qt/text_codec.h"

namespace scripting {

QString ScriptToEditorText(std::string_view script)
{
    QString text = platform::FromCp1252(script);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR would be a line break the box cannot keep apart from "\n".
    text.replace(u'\r', u'\n');
    return text;
}

std::string EditorTextToScript(const QString& text)
{
    QString script = text;
    script.replace(u'\n', QStringLiteral("\r\n"));
    return platform::ToCp1252(script);
}

} // namespace scripting
