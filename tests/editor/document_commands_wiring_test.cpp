#include "editor/document_commands_wiring.h"
#include "editor/document_view.h"
#include "editor/frm_zephyd.h"

#include "scripting/frm_script_editor.h"

#include "modal_windows.h"
#include "platform/message_recorder.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void SaveInEditor(const QString& typed, QString* caption)
{
    testsupport::WhenModal<scripting::frmScriptEditor>([typed, caption](scripting::frmScriptEditor* e) {
        *caption = e->windowTitle();
        e->findChild<QPlainTextEdit*>(QStringLiteral("txtScript"))->insertPlainText(typed);
        e->findChild<QAction*>(QStringLiteral("mnuSaveAndClose"))->trigger();
    });
}

TEST(DocumentCommandsWiring, TheViewsButtonsAndDoubleClicksRunTheCommands)
{
    platform::MessageRecorder boxes;
    editor::frmZephyd window;
    QListWidget install;
    QPushButton add;
    window.View().lstInstallScripts = &install;
    window.View().cmdAddInstallScript = &add;
    window.CurrentCOB().SetCOBType(1);
    const auto commands = editor::ConnectDocumentCommands(window);

    QString caption;
    SaveInEditor(QStringLiteral("inst"), &caption);
    QTest::mouseClick(&add, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Install Script"));
    ASSERT_EQ(install.count(), 1);
    EXPECT_EQ(install.item(0)->text(), QStringLiteral("inst"));

    install.setCurrentRow(0);
    SaveInEditor(QStringLiteral("new: "), &caption);
    emit install.itemDoubleClicked(install.item(0));
    EXPECT_EQ(window.CurrentCOB().aInstallScripts(0), "new: inst");
    EXPECT_TRUE(window.CurrentCOB().bChanged());
}

} // namespace
