#pragma once

#include <QString>

namespace ui_common {

struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
};

// The version the tool set was built as.
ProgramVersion BuildVersion();
// "1.05": the major version, a full stop and the minor version with at least two digits.
QString VersionText(const ProgramVersion& version);

} // namespace ui_common
