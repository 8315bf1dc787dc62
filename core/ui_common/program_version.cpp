/*
 * Parses the build's version string into major and minor numbers and formats them back as text.
 */
#include "program_version.h"

#include <QStringList>

namespace ui_common {

ProgramVersion BuildVersion()
{
    // Only the first two dot-separated parts are read; a missing or non-numeric part gives 0.
    const QStringList parts = QString::fromUtf8(DROVANE_VERSION).split(u'.');
    ProgramVersion version;
    version.Major = parts.value(0).toInt();
    version.Minor = parts.value(1).toInt();
    return version;
}

QString VersionText(const ProgramVersion& version)
{
    // A minor version of 5 gives "05"; 123 stays "123".
    return QStringLiteral("%1.%2").arg(version.Major).arg(version.Minor, 2, 10, QLatin1Char('0'));
}

} // namespace ui_common
