/*
 * Registers and unregisters a per-user file association on a freedesktop-style desktop using three
 * pieces: a shared-mime-info package that maps the extension's glob to a MIME type, a hidden
 * desktop entry whose Exec line runs the program on the file, and a line in mimeapps.list naming
 * that entry as the type's default. Every path is built from DesktopId, so unregistering finds
 * exactly the files registering wrote. Registration writes the package and rebuilds the MIME cache
 * before writing the entry and the default, and stops at the first step that fails. mimeapps.list
 * is edited as raw byte lines, so lines it does not change are written back unchanged.
 */
#include "desktop_association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Compared with a header line after trimming, and appended with its own line when the file has no
// such section.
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

// Chops the suffix by length: sizeof counts the literal's terminating NUL, so subtracting one
// removes exactly the 8 characters of ".desktop", turning "drovane-zephyd-cob.desktop" into
// "drovane-zephyd-cob".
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

// Creates the parent folder first. QSaveFile writes to a temporary file and replaces the target
// only on commit, so a failed or short write leaves any earlier file as it was.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

bool WriteTextFile(const QString& path, const QString& text)
{
    return WriteBytes(path, text.toUtf8());
}

// An absent file counts as success, so unregistering something never registered does not fail.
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
    // The cache rebuild's exit code is ignored: waiting at most 5 s to start and 20 s to finish, a
    // failed rebuild never fails registration.
    process.start(tool, {MimeFolder()});
    if (process.waitForStarted(5000))
        process.waitForFinished(20000);
}

// A value of a desktop file, which keeps backslashes and line breaks as escapes.
QString EscapedValue(QString text)
{
    // Backslashes must be doubled before the line breaks are escaped; otherwise the backslashes
    // added for \n and \r would be doubled again.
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

// Every value is HTML-escaped so that a '&', '<' or quote in the type, comment or extension cannot
// break the XML; the glob becomes "*." plus the extension.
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

// NoDisplay keeps the entry out of application menus; the Exec value passes through ExecArgument
// quoting and then EscapedValue, the two escaping levels a desktop entry needs.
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

// mimeapps.list as its lines, each with its own line end, so that every line
// we do not change goes back byte for byte, whatever its encoding.
struct ListLines {
    std::vector<QByteArray> lines; // each with its line end; the last may have none
    QByteArray lineEnd = "\n";     // the file's own: "\r\n" when its first line has it
};

// Nothing when the file is there but cannot be read: it is then left alone.
std::optional<ListLines> ReadListLines(const QString& path)
{
    // A missing file gives an empty list rather than an error, so the first registration creates
    // the file. The bytes are split after each '\n' with the terminator kept, so joining the lines
    // gives back the file exactly.
    ListLines list;
    QFile file(path);
    if (!file.exists())
        return list;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        list.lines.push_back(bytes.mid(start, end - start));
        start = end;
    }
    // The file's line end is taken from its first line only.
    if (!list.lines.empty() && list.lines.front().endsWith("\r\n"))
        list.lineEnd = "\r\n";
    return list;
}

// Strips a trailing "\n" and then a "\r" before it; a lone trailing "\r" is also removed.
QByteArray WithoutLineEnd(const QByteArray& line)
{
    QByteArray text = line;
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

// What WithoutLineEnd removed: "\r\n", "\n", or empty for an unterminated last line.
QByteArray LineEndOf(const QByteArray& line)
{
    return line.mid(WithoutLineEnd(line).size());
}

bool IsSectionHeader(const QByteArray& line)
{
    return WithoutLineEnd(line).trimmed().startsWith('[');
}

// The line of key in the defaults section, or -1; section is where the section starts (-1: none).
qsizetype FindDefaultLine(const ListLines& list, const QByteArray& key, qsizetype& section)
{
    // Only the first defaults section is searched. A key matches on the text before the first '=',
    // trimmed, and a line starting with '=' is never a key; for example, "text/x-a = b.desktop;"
    // matches the key "text/x-a".
    section = -1;
    for (qsizetype at = 0; at < qsizetype(list.lines.size()); ++at) {
        const QByteArray text = WithoutLineEnd(list.lines[std::size_t(at)]);
        if (IsSectionHeader(text)) {
            // The next header ends the defaults section; section stays set, so a caller can insert
            // right after the section's header.
            if (section >= 0)
                return -1;
            if (text.trimmed() == kDefaultsSection.toUtf8())
                section = at;
            continue;
        }
        if (section >= 0 && text.indexOf('=') > 0 && text.left(text.indexOf('=')).trimmed() == key)
            return at;
    }
    return -1;
}

// Splits what follows the first '=' on ';', trims each id, and drops empty ones, so "k=a.desktop;
// ;b.desktop;" gives {a.desktop, b.desktop}.
QList<QByteArray> DefaultIds(const QByteArray& line)
{
    const QByteArray text = WithoutLineEnd(line);
    QList<QByteArray> ids;
    for (const QByteArray& id : text.mid(text.indexOf('=') + 1).split(';'))
        if (!id.trimmed().isEmpty())
            ids << id.trimmed();
    return ids;
}

// Always ends the list with ';', for example key t and ids {a, b} give "t=a;b;" plus the line end.
QByteArray DefaultLine(const QByteArray& key, const QList<QByteArray>& ids, const QByteArray& lineEnd)
{
    return key + '=' + ids.join(';') + ';' + lineEnd;
}

bool WriteListLines(const QString& path, const ListLines& list)
{
    QByteArray bytes;
    for (const QByteArray& line : list.lines)
        bytes += line;
    return WriteBytes(path, bytes);
}

// Our entry goes first in the type's list; the programs listed after it stay,
// so that removing ours gives the user's earlier default back.
bool SetDefaultApplication(const QString& mimeType, const QString& desktopId)
{
    const QString path = MimeAppsPath();
    std::optional<ListLines> list = ReadListLines(path);
    if (!list)
        return false;
    const QByteArray key = mimeType.toUtf8();
    const QByteArray ours = desktopId.toUtf8();
    qsizetype section = -1;
    const qsizetype at = FindDefaultLine(*list, key, section);
    std::vector<QByteArray>& lines = list->lines;
    if (at >= 0) {
        QByteArray& line = lines[std::size_t(at)];
        QList<QByteArray> ids = DefaultIds(line);
        // Already first: the file is not rewritten.
        if (!ids.isEmpty() && ids.front() == ours)
            return true;
        // removeAll followed by prepend leaves a single copy at the front: {b, ours, c} becomes
        // {ours, b, c}.
        ids.removeAll(ours);
        ids.prepend(ours);
        line = DefaultLine(key, ids, LineEndOf(line).isEmpty() ? list->lineEnd : LineEndOf(line));
    } else {
        // The new line goes at the end of the file, either because there is no section or because
        // the header is the last line; an unterminated last line first gets the file's line end,
        // or the new text would join it.
        const qsizetype last = qsizetype(lines.size()) - 1;
        if ((section < 0 || section == last) && last >= 0 && LineEndOf(lines.back()).isEmpty())
            lines.back() += list->lineEnd;
        const QByteArray entry = DefaultLine(key, {ours}, list->lineEnd);
        // Inserted directly under the header, ahead of the section's other keys.
        if (section >= 0)
            lines.insert(lines.begin() + section + 1, entry);
        else
            lines.insert(lines.end(), {kDefaultsSection.toUtf8() + list->lineEnd, entry});
    }
    return WriteListLines(path, *list);
}

// Takes our entry out of the type's default list; another program's default stays.
bool ClearDefaultApplication(const QString& mimeType, const QString& desktopId)
{
    const QString path = MimeAppsPath();
    std::optional<ListLines> list = ReadListLines(path);
    if (!list)
        return false;
    const QByteArray key = mimeType.toUtf8();
    qsizetype section = -1;
    const qsizetype at = FindDefaultLine(*list, key, section);
    // No line for the type, or our id not in it: nothing is written and the call succeeds.
    if (at < 0)
        return true;
    QByteArray& line = list->lines[std::size_t(at)];
    QList<QByteArray> ids = DefaultIds(line);
    if (ids.removeAll(desktopId.toUtf8()) == 0)
        return true;
    // An emptied list removes the whole line instead of leaving "key=;"; otherwise the line keeps
    // its own ending, even none.
    if (ids.isEmpty())
        list->lines.erase(list->lines.begin() + at);
    else
        line = DefaultLine(key, ids, LineEndOf(line));
    return WriteListLines(path, *list);
}

} // namespace

// For "application/x-zephyd-cob": the part after '/' is "x-zephyd-cob", removing every "x-" leaves
// "zephyd-cob", and the result is "drovane-zephyd-cob.desktop".
QString DesktopAssociation::DesktopId() const
{
    return QStringLiteral("drovane-") + mimeType.section(QLatin1Char('/'), 1).remove(QStringLiteral("x-")) +
           QStringLiteral(".desktop");
}

std::string DesktopProgramProblem(const std::string& programFile)
{
    if (programFile.empty())
        return "the system does not say where this program is";
    // Decoding replaces invalid UTF-8 sequences, so the round trip differs from the input only
    // when the bytes are not valid UTF-8.
    if (QString::fromUtf8(programFile).toUtf8().toStdString() != programFile)
        return "its path is not UTF-8 text, which a desktop entry must be";
    return {};
}

bool DesktopLauncherCanStart(const QString& program)
{
    return !program.contains(QLatin1Char('%'));
}

// Program "/usr/bin/game" with arguments {"-loadcob"} gives "/usr/bin/game -loadcob %f"; the
// launcher replaces %f with the opened file.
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

// Every removal is tried even after one fails. Each new step is written before "&& removed" so
// that short-circuiting never skips it. The cache is rebuilt only when a package was there.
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
