/*
 * Starts the installer, keeping Qt from loading anything from the program's own folder both before
 * and after QApplication is created.
 */
#include "installer_app.h"
#include "own_folder.h"

#include "platform/qt/text_selection_at_exit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    installer::LoadNothingFromOwnFolder();
    QApplication app(argc, argv);
    installer::KeepOwnFolderOutOfPluginPaths();
    // Closing the last window does not quit; RunInstaller exits the application when the install
    // dialog finishes.
    app.setQuitOnLastWindowClosed(false);
    platform::ReleaseTextSelectionOnQuit();
    return installer::RunInstaller(app);
}
