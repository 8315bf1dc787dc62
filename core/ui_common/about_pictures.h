#pragma once

#include <QPixmap>

namespace ui_common {

// The pictures of the About box, drawn here: the program icon (64 x 64) and
// the three pictures the icon's click sequence slides in.
QPixmap DrawProgramIcon();
QPixmap DrawBothPicture();     // 77 x 74
QPixmap DrawUlvarthPicture();  // 77 x 86
QPixmap DrawPemblisPicture();  // 77 x 87

} // namespace ui_common
