#pragma once

namespace platform {

// Shows every later message box as a QMessageBox over the active window.
void InstallQtMessageBox();

} // namespace platform
