#include "path_routines.h"

namespace ui_common {

QString GetFileNameFromPath(const QString& sPath)
{
    for (qsizetype i = sPath.size() - 1; i >= 0; --i) {
        const QChar c = sPath.at(i);
        if (c == u':' || c == u'\\' || c == u'/')
            return sPath.mid(i + 1);
    }
    return sPath;
}

} // namespace ui_common
