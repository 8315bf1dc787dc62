#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace ui_common {

// The part of a path after its last "\", "/" or ":"; the whole string when it
// has none, and "" when the path ends with one.
QString GetFileNameFromPath(const QString& sPath);

// The path a document keeps once it was opened or saved by path: a full path,
// taken in the current folder, which every confirmed file dialog moves, so a
// relative one would make a later Save write another file. "" stays "".
QString DocumentPath(const QString& path);
std::string DocumentPath(const std::string& path);

// The path that a switch on the command line names: the switch is an argument
// of its own (in any case) and the path the argument after it, with one pair
// of surrounding quotes taken off (as another program may pass it). Nothing
// when the switch is absent; an empty path when nothing follows it.
std::optional<QString> PathAfterSwitch(const QStringList& arguments, QLatin1String option);

} // namespace ui_common
