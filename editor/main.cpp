#include "frm_preferences.h"
#include "frm_zephyd.h"

#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_message_box.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallQtMessageBox();
    platform::InstallQtFileDialog();
    editor::frmZephyd window;
    window.Start(QCoreApplication::arguments().mid(1), editor::ChooseDefaultGameInPreferences);
    return app.exec();
}
