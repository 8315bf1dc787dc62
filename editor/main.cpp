/*
 * Starts the editor in order: the Qt application, then the platform's message box, file dialog,
 * repaint-while-waiting and quit-time selection hooks, then the main window with its document
 * commands, before Qt's event loop runs.
 */
#include "document_commands_wiring.h"
#include "editor/dialogs/frm_preferences.h"
#include "frm_zephyd.h"

#include "platform/qt/program_wait.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/text_selection_at_exit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallQtMessageBox(QStringLiteral("Zephyd"));
    platform::InstallQtFileDialog();
    platform::RepaintWhileProgramsRun();
    platform::ReleaseTextSelectionOnQuit();
    editor::frmZephyd window;
    const auto commands = editor::ConnectDocumentCommands(window);
    // The program's own name is cut from the arguments.
    window.Start(QCoreApplication::arguments().mid(1), editor::ChooseDefaultGameInPreferences);
    return app.exec();
}
