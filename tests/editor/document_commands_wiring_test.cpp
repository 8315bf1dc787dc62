/*
 * Checks that ConnectDocumentCommands ties the install-script button and list of a frmZephyd view
 * to document commands, and that a command first commits the field being edited. The first test
 * swaps its own list and button into the view before connecting. Every editor answer is queued
 * through WhenModal before the action that opens the editor. The value ConnectDocumentCommands
 * returns is kept in a local, so it lives until the test ends.
 */
#include "editor/document_commands_wiring.h"
#include "editor/document_view.h"
#include "editor/frm_zephyd.h"

#include "scripting/script_editor/frm_script_editor.h"

#include "modal_windows.h"
#include "message_recorder.h"
#include "window_child.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::ChildOf;

namespace {

// Queues the answer to the next modal script editor: it records the caption, inserts the typed
// text at the editor's cursor and triggers save-and-close. It must be called before the click that
// opens the editor.
void SaveInEditor(const QString& typed, QString* caption)
{
    testsupport::WhenModal<scripting::frmScriptEditor>([typed, caption](scripting::frmScriptEditor* e) {
        *caption = e->windowTitle();
        ChildOf<QPlainTextEdit>(e, "txtScript")->insertPlainText(typed);
        ChildOf<QAction>(e, "mnuSaveAndClose")->trigger();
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
    // Kept in a local so whatever it returns lives as long as the test's widgets.
    const auto commands = editor::ConnectDocumentCommands(window);

    QString caption;
    SaveInEditor(QStringLiteral("inst"), &caption);
    QTest::mouseClick(&add, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Install Script"));
    ASSERT_EQ(install.count(), 1);
    EXPECT_EQ(install.item(0)->text(), QStringLiteral("inst"));

    install.setCurrentRow(0);
    SaveInEditor(QStringLiteral("new: "), &caption);
    // Double-clicking the chosen row opens that script in the editor; the typed text goes in at
    // its cursor, ahead of the old text, which gives "new: inst".
    emit install.itemDoubleClicked(install.item(0));
    EXPECT_EQ(window.CurrentCOB().aInstallScripts(0), "new: inst");
    EXPECT_TRUE(window.CurrentCOB().bChanged());
}

} // namespace

namespace {

TEST(DocumentCommandsWiring, ACommandCommitsTheFieldBeingEditedFirst)
{
    platform::MessageRecorder boxes;
    editor::frmZephyd window;
    window.CurrentCOB().SetCOBType(1);
    window.ShowCOB();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto commands = editor::ConnectDocumentCommands(window);

    QLineEdit* name = window.View().txtCOBName;
    name->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), name);
    name->setText(QStringLiteral("Typed, not yet left"));
    // A command that opens no window, as its access key runs it: the focus stays.
    window.View().cmdDeleteInstallScript->setEnabled(true);
    window.View().cmdDeleteInstallScript->click();
    EXPECT_EQ(QApplication::focusWidget(), name);
    // The name was typed but its field never left, yet it is in the document, so the command
    // committed the field before it ran.
    EXPECT_EQ(window.CurrentCOB().sCOBName(), std::optional<std::string>("Typed, not yet left"));
}

} // namespace
