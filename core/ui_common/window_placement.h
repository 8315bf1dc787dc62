#pragma once

class QWidget;

namespace ui_common {

// Centres a window that is not shown yet on its screen's working area, at the
// size its layout gives it (the layout is brought up to date first).
void CentreOnScreen(QWidget& window);

} // namespace ui_common
