#include "installer_app.h"

#include "platform/qt/text_selection_at_exit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    platform::ReleaseTextSelectionOnQuit();
    return installer::RunInstaller(app);
}
