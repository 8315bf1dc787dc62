/*
 * Path and command-line helpers: the file name cut from a path, a path made absolute against the
 * current folder, and the value after a switch.
 */
#include "path_routines.h"

#include <QFileInfo>

namespace ui_common {

QString GetFileNameFromPath(const QString& sPath)
{
    // Scans from the end, so "C:\dir/a.txt" gives "a.txt" and "C:" gives "".
    for (qsizetype i = sPath.size() - 1; i >= 0; --i) {
        const QChar c = sPath.at(i);
        if (c == u':' || c == u'\\' || c == u'/')
            return sPath.mid(i + 1);
    }
    return sPath;
}

QString DocumentPath(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

std::string DocumentPath(const std::string& path)
{
    return DocumentPath(QString::fromStdString(path)).toStdString();
}

std::optional<QString> PathAfterSwitch(const QStringList& arguments, QLatin1String option)
{
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        if (arguments[at].compare(option, Qt::CaseInsensitive) != 0)
            continue;
        // The first matching switch wins; a lone quote character is kept, since stripping needs at
        // least two.
        QString path = at + 1 < arguments.size() ? arguments[at + 1] : QString();
        if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
            path = path.mid(1, path.size() - 2);
        return path;
    }
    return std::nullopt;
}

} // namespace ui_common
