/*
 * Pushes the wait cursor for the lifetime of a scope and pops it in the destructor, with shown_
 * keeping push and pop paired.
 */
#include "game_link_hourglass.h"

#include <QApplication>
#include <QCursor>

namespace scripting {

GameLinkHourglass::GameLinkHourglass()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

GameLinkHourglass::~GameLinkHourglass()
{
    if (shown_)
        QApplication::restoreOverrideCursor();
}

} // namespace scripting
