#include "window_placement.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace ui_common {

void CentreOnScreen(QWidget& window)
{
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    // A window's position is that of its frame, known once it is shown.
    const QSize frame = window.frameGeometry().size();
    window.move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace ui_common
