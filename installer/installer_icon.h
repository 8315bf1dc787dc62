#pragma once

#include <QIcon>

namespace installer {

// The installer's icon: a parcel with an arrow into it, in 32 and 16 pixels.
QIcon InstallerIcon();

} // namespace installer
