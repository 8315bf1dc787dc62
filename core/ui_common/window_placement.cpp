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
    window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace ui_common
