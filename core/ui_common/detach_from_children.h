#pragma once

#include <QObject>

namespace ui_common {

// Called first in the destructor of a window that connects its children's
// signals to its own slots or watches them with its event filter: from then
// on nothing its children do reaches the window. The base class destructors
// still close the window and delete the children, and what that sets off (a
// box losing the focus commits its text, a list or tab emptied reports its
// new selection) would otherwise run the window's slots on an object whose
// own destructor has already run.
inline void DetachFromChildren(QObject& window)
{
    for (QObject* child : window.findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, &window, nullptr);
        child->removeEventFilter(&window);
    }
}

} // namespace ui_common
