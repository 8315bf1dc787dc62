/*
 * Opens help files with the desktop's handler for their type, or with an opener installed in its
 * place. Both public calls go through OpenHelpFile: it checks for a plain file, builds a file URL
 * from the absolute path, and adds the word as a fragment only for .html or .htm files. Both
 * failures show an exclamation box titled Help and return false. The opener is one function-local
 * static, read on each open and swapped by SetHelpUrlOpener.
 */
#include "help_viewer.h"

#include "../message_box.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

HelpUrlOpener& Opener()
{
    // Empty until SetHelpUrlOpener gives it a function; every open reads this one object.
    static HelpUrlOpener opener;
    return opener;
}

bool OpenUrl(const QUrl& url)
{
    // An empty std::function tests false, so the desktop's handler is used.
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

bool HelpFileIsThere(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    // An empty name is refused before QFileInfo is asked; a folder of that name is not a file and
    // counts as absent.
    if (!helpFile.isEmpty() && info.isFile())
        return true;
    ShowMessageBox("The help file \"" + helpFile.toStdString() + "\" is not installed.", "Help",
                   MessageIcon::Exclamation);
    return false;
}

bool IsHtml(const QString& helpFile)
{
    // Case is ignored: "Guide.HTM" gives "htm" and takes the anchor.
    const QString suffix = QFileInfo(helpFile).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

bool OpenHelpFile(const QString& helpFile, const QString& anchor)
{
    if (!HelpFileIsThere(helpFile))
        return false;
    // The absolute path makes a relative name such as "help.html" resolve against the current
    // folder before it becomes a file: URL.
    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    // Other file types open without a fragment, so the word only changes where HTML help opens.
    if (!anchor.isEmpty() && IsHtml(helpFile))
        url.setFragment(anchor);
    if (OpenUrl(url))
        return true;
    ShowMessageBox("No program on this desktop opens the help file \"" + helpFile.toStdString() + "\".",
                   "Help", MessageIcon::Exclamation);
    return false;
}

} // namespace

bool ShowHelpContents(const QString& helpFile)
{
    return OpenHelpFile(helpFile, QString());
}

bool ShowHelpForWord(const QString& helpFile, const QString& word)
{
    // Surrounding spaces are dropped; a word of only spaces becomes empty, and the file opens
    // without an anchor, as ShowHelpContents does.
    return OpenHelpFile(helpFile, word.trimmed());
}

HelpUrlOpener SetHelpUrlOpener(HelpUrlOpener opener)
{
    // The moved-from static is reassigned on the next line, so the old opener reaches the caller
    // whole.
    HelpUrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

} // namespace platform
