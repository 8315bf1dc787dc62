// The fields of the main window as a user edits them: what reaches the
// document when the focus leaves a field, and what is refused.
#include "zephyd_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::ZephydWindow;

// Leaves the field with the focus as a user does.
void LeaveByTab(ZephydWindow&)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

void LeaveByClickingTheDescription(ZephydWindow& w)
{
    QTest::mouseClick(w.v().txtDescription->viewport(), Qt::LeftButton);
}

TEST(FrmZephydFieldCommit, ARenamedAgentIsCommittedOnLeavingTheNameBox)
{
    const std::string file = testsupport::WriteCreatures2File("rename.cob", {"First", "Second"});
    const std::pair<const char*, void (*)(ZephydWindow&)> ways[] = {{"Tab", LeaveByTab},
                                                                  {"a click elsewhere", LeaveByClickingTheDescription}};
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        ZephydWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.Open(file);
        ASSERT_EQ(QApplication::focusWidget(), w.v().cboAgentName);
        QTest::keyClick(w.v().cboAgentName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.v().cboAgentName, QStringLiteral("Red Ball"));
        leave(w);
        EXPECT_NE(QApplication::focusWidget(), w.v().cboAgentName);

        EXPECT_EQ(w.cob().AgentName(0), "Red Ball");
        EXPECT_EQ(w.v().cboAgentName->itemText(0).toStdString(), "Red Ball");
        EXPECT_TRUE(w.cob().bChanged());
        EXPECT_EQ(w.window.windowTitle().toStdString(), "Zephyd - [rename.cob*]");
        w.window.mnuFileSave()->trigger();
        EXPECT_EQ(testsupport::ReadBack(file).AgentName(0), "Red Ball");
        EXPECT_EQ(testsupport::ReadBack(file).AgentName(1), "Second");
        EXPECT_TRUE(w.messages.Empty());
        // The next run renames the file's agent again.
        testsupport::WriteCreatures2File("rename.cob", {"First", "Second"});
    }
}

} // namespace
