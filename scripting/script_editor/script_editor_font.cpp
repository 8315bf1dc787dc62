#include "script_editor_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace scripting {

QString ScriptEditorFontFamily(const QString& storedName)
{
    for (const QString& family : QFontDatabase::families()) {
        if (family.compare(storedName, Qt::CaseInsensitive) == 0)
            return family;
    }
    // The desktop names its fixed-width font by a generic name such as
    // "monospace"; the family it stands for is the one the lists offer.
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}

QFont ScriptEditorFont(const QString& storedName, int16_t pointSize)
{
    return QFont(ScriptEditorFontFamily(storedName), pointSize);
}

} // namespace scripting
