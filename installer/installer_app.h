#pragma once

class QApplication;

namespace installer {

// The installer's whole run: the games' folders, the package at the end of its
// own program file, the install dialog. Gives the program's exit code.
//
// With DEPLOYRA_UNATTENDED set in the environment (for automated runs only),
// boxes go to stderr with their default answers, Install is pressed at once
// and existing files are kept.
int RunInstaller(QApplication& app);

} // namespace installer
