#pragma once

#include <QCursor>

namespace frambly {

// The pointer while an image is moved over the grid: an arrow over a dotted frame.
QCursor MoveOverGridCursor();
// The pointer once a moved image has left the grid: a crossed-out circle.
QCursor MoveOutsideGridCursor();

} // namespace frambly
