/*
 * Sets up the Qt application and the platform's message box, file dialog and text-selection
 * release on quit, then opens the main window with the command-line arguments and runs the event
 * loop.
 */
#include "frm_frambly.h"

#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/text_selection_at_exit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallQtMessageBox(QStringLiteral("Frambly"));
    platform::InstallQtFileDialog();
    platform::ReleaseTextSelectionOnQuit();
    frambly::frmFrambly window;
    window.Start(QCoreApplication::arguments());
    return app.exec();
}
