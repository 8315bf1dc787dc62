#pragma once

#include <QString>

namespace ui_common {

// The part of a path after its last "\", "/" or ":"; the whole string when it
// has none, and "" when the path ends with one.
QString GetFileNameFromPath(const QString& sPath);

} // namespace ui_common
