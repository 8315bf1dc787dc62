#pragma once

class QWidget;

namespace ui_common {

// Centres a window on its screen's working area, at the size its layout gives
// it (the layout is brought up to date first); its frame counts once it is known.
void CentreOnScreen(QWidget& window);

} // namespace ui_common
