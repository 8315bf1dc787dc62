#pragma once

namespace benchsupport {

// A message box during a benchmark means something failed: its text goes to
// stderr and the run stops.
void StopOnAnyMessageBox();
// Stops the run, saying why, when libcorvisk.so cannot be loaded.
void RequireCorvisk();

} // namespace benchsupport
