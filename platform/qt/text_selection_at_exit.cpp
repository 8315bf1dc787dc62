/*
 * On aboutToQuit, clears the selection only where the clipboard supports one and this program owns
 * it, leaving the clipboard proper alone.
 */
#include "text_selection_at_exit.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {

void ReleaseTextSelectionOnQuit()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && clipboard->ownsSelection())
            clipboard->clear(QClipboard::Selection);
    });
}

} // namespace platform
