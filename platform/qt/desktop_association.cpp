#include "desktop_association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

namespace {

const QString kDefaultsSection = QStringLiteral("[Default Applications]");

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString MimeFolder()
{
    return DataHome() + QStringLiteral("/mime");
}

QString BaseName(const DesktopAssociation& association)
{
    QString id = association.DesktopId();
    id.chop(int(sizeof(".desktop") - 1));
    return id;
}

QString MimePackagePath(const DesktopAssociation& association)
{
    return MimeFolder() + QStringLiteral("/packages/") + BaseName(association) + QStringLiteral(".xml");
}

QString DesktopEntryPath(const DesktopAssociation& association)
{
    return DataHome() + QStringLiteral("/applications/") + association.DesktopId();
}

QString MimeAppsPath()
{
    return ConfigHome() + QStringLiteral("/mimeapps.list");
}

bool WriteTextFile(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

bool RemoveIfThere(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The desktop reads the type only from the folder's cache, which this tool
// rebuilds; where it is not installed the files still take effect at the
// desktop's next rebuild.
void RefreshMimeDatabase()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        return;
    QProcess process;
    process.start(tool, {MimeFolder()});
    if (process.waitForStarted(5000))
        process.waitForFinished(20000);
}

// A value of a desktop file, which keeps backslashes and line breaks as escapes.
QString EscapedValue(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

QString ExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes =
        quoted.isEmpty() || std::any_of(quoted.begin(), quoted.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return quoted;
    QString inside;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            inside += QLatin1Char('\\');
        inside += c;
    }
    return QLatin1Char('"') + inside + QLatin1Char('"');
}

QString MimePackageText(const DesktopAssociation& association)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"*.%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(association.mimeType.toHtmlEscaped(), association.description.toHtmlEscaped(),
             association.extension.toHtmlEscaped());
}

QString DesktopEntryText(const DesktopAssociation& association)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=%2\n"
                          "Exec=%3\n"
                          "MimeType=%4;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(EscapedValue(association.applicationName), EscapedValue(association.description),
             EscapedValue(DesktopExecLine(association.program, association.arguments)),
             EscapedValue(association.mimeType));
}

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsSectionHeader(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The line of key in the defaults section, or -1; section is where the section starts (-1: none).
int FindDefaultLine(const QStringList& lines, const QString& key, int& section)
{
    section = -1;
    for (int at = 0; at < lines.size(); ++at) {
        if (IsSectionHeader(lines[at])) {
            if (section >= 0)
                return -1;
            if (lines[at].trimmed() == kDefaultsSection)
                section = at;
            continue;
        }
        if (section >= 0 && lines[at].section(QLatin1Char('='), 0, 0).trimmed() == key)
            return at;
    }
    return -1;
}

bool WriteLines(const QString& path, const QStringList& lines)
{
    return WriteTextFile(path, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool SetDefaultApplication(const QString& mimeType, const QString& desktopId)
{
    const QString path = MimeAppsPath();
    QStringList lines = ReadLines(path);
    int section = -1;
    const int line = FindDefaultLine(lines, mimeType, section);
    const QString entry = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');
    if (line >= 0) {
        if (lines[line] == entry)
            return true;
        lines[line] = entry;
    } else if (section >= 0) {
        lines.insert(section + 1, entry);
    } else {
        lines << kDefaultsSection << entry;
    }
    return WriteLines(path, lines);
}

// Takes our entry out of the type's default list; another program's default stays.
bool ClearDefaultApplication(const QString& mimeType, const QString& desktopId)
{
    const QString path = MimeAppsPath();
    QStringList lines = ReadLines(path);
    int section = -1;
    const int line = FindDefaultLine(lines, mimeType, section);
    if (line < 0)
        return true;
    QStringList ids = lines[line].section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (ids.removeAll(desktopId) == 0)
        return true;
    if (ids.isEmpty())
        lines.removeAt(line);
    else
        lines[line] = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    return WriteLines(path, lines);
}

} // namespace

QString DesktopAssociation::DesktopId() const
{
    return QStringLiteral("drovane-") + mimeType.section(QLatin1Char('/'), 1).remove(QStringLiteral("x-")) +
           QStringLiteral(".desktop");
}

QString DesktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList parts{ExecArgument(program)};
    for (const QString& argument : arguments)
        parts << ExecArgument(argument);
    parts << QStringLiteral("%f");
    return parts.join(QLatin1Char(' '));
}

bool RegisterDesktopAssociation(const DesktopAssociation& association)
{
    if (!WriteTextFile(MimePackagePath(association), MimePackageText(association)))
        return false;
    RefreshMimeDatabase();
    return WriteTextFile(DesktopEntryPath(association), DesktopEntryText(association)) &&
           SetDefaultApplication(association.mimeType, association.DesktopId());
}

bool UnregisterDesktopAssociation(const DesktopAssociation& association)
{
    bool removed = true;
    const QString package = MimePackagePath(association);
    if (QFileInfo::exists(package)) {
        removed = QFile::remove(package);
        RefreshMimeDatabase();
    }
    removed = RemoveIfThere(DesktopEntryPath(association)) && removed;
    return ClearDefaultApplication(association.mimeType, association.DesktopId()) && removed;
}

} // namespace platform
