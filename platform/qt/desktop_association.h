#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace platform {

// The desktop's side of a shell file association, for the current user only:
// a shared-mime-info type that claims the extension, a desktop entry that
// opens such files with a program, and that entry as the type's default
// application. Files live under $XDG_DATA_HOME and $XDG_CONFIG_HOME.
struct DesktopAssociation {
    QString extension;       // without its dot, as "cob"
    QString mimeType;        // as "application/x-zephyd-cob"
    QString description;     // the type's comment
    QString applicationName; // the desktop entry's name
    QString program;         // full path of the program file
    QStringList arguments;   // put before the file, as {"-loadcob"}

    // "drovane-" + the type's subtype, so that every file we write is ours by name.
    QString DesktopId() const;
};

// Both give false when a file could not be written or removed.
bool RegisterDesktopAssociation(const DesktopAssociation& association);
// Removes our type, our desktop entry and the default that names our entry;
// what other programs registered for the extension stays.
bool UnregisterDesktopAssociation(const DesktopAssociation& association);

// Why a program file, as the system names it, cannot be named in a desktop
// entry: a desktop entry is UTF-8 text, so a path that is not cannot be
// written into one. Empty when it can.
std::string DesktopProgramProblem(const std::string& programFile);

// Whether the desktop's launcher (GLib's, which most file managers use) can
// start the program of an entry: it looks the program up by its path before
// it turns "%%" back into "%", so a path holding "%" is never found.
bool DesktopLauncherCanStart(const QString& program);

// The Exec line of a desktop entry: every argument quoted where it must be,
// followed by the file placeholder.
QString DesktopExecLine(const QString& program, const QStringList& arguments);

} // namespace platform
