#pragma once

#include <QString>

namespace platform {

// Shows every later message box as a QMessageBox over the active window. A
// box without a title of its own shows programTitle there, as the system
// shows the program's name; without one, the window system's choice.
void InstallQtMessageBox(const QString& programTitle = QString());

// The text as a box shows it: a path (a word holding "/") breaks only after a
// separator, never inside a name ("another-folder" would otherwise break after
// its hyphen): a zero-width space follows each "/" and a word joiner every
// other mark of the path.
QString WithPathsWrappingAtSeparators(const QString& text);

} // namespace platform
