#pragma once

namespace platform {

// On X11, selecting text makes the program the owner of the PRIMARY
// selection, and a program that owns a selection when it ends waits for the
// desktop's clipboard manager to take its contents over (a second or more).
// Selected text is not meant to outlive the program, copied text is: when the
// event loop ends, this gives up the selection and keeps the clipboard, so a
// program that copied nothing exits at once.
void ReleaseTextSelectionOnQuit();

} // namespace platform
