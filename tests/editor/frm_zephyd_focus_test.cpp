// Where the keyboard focus goes in the main window: Tab through the fields,
// and a click on a tab.
#include "zephyd_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using testsupport::ZephydWindow;

// The widgets Tab visits from the focused one until it comes back to it.
std::vector<QWidget*> TabCycle(int atMost = 40)
{
    // The widget focused at the start is remembered. Each Tab press is recorded until the focus
    // comes back to it, so a full cycle ends with the start itself.
    QWidget* start = QApplication::focusWidget();
    std::vector<QWidget*> visited;
    // atMost bounds a cycle that never returns to the start, at 40 presses by default.
    for (int i = 0; i < atMost; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
        if (visited.back() == start)
            break;
    }
    return visited;
}

TEST(FrmZephydFocus, TabGoesThroughTheAgentsOwnFieldsBeforeTheButtons)
{
    using Cycle = std::vector<QWidget*> (*)(editor::DocumentView&);
    struct Case {
        const char* game;
        std::string file;
        // The expected order begins with the widget focused after opening, so the first check
        // below can test where opening leaves the focus.
        Cycle cycle; // from the box that has the focus after opening, back to it
    };
    const Case cases[] = {
        {"Creatures 2", testsupport::WriteCreatures2File("tab2.cob", {"Ball"}),
         [](editor::DocumentView& v) -> std::vector<QWidget*> {
             return {v.cboAgentName,         v.txtDescription,     v.txtInjectionAmount,     v.txtInjectionDelay,
                     v.txtExpirationDay,     v.txtExpirationMonth, v.txtExpirationYear,      v.tabMain->tabBar(),
                     v.lstInstallScripts,    v.cmdDeleteInstallScript, v.cmdEditInstallScript, v.cmdEmbeddedFiles,
                     v.cmdAuthorInformation, v.chkCreatures2COB,   v.cmdAddAgent,            v.cmdDeleteAgent};
         }},
        {"Creatures 1", testsupport::WriteCreatures1File("tab1.cob", "Ball"),
         [](editor::DocumentView& v) -> std::vector<QWidget*> {
             return {v.txtCOBName,          v.txtQuantityAvailable, v.txtQuantityUsed,        v.txtExpirationDay,
                     v.txtExpirationMonth,  v.txtExpirationYear,    v.tabMain->tabBar(),      v.lstInstallScripts,
                     v.cmdAddInstallScript, v.cmdDeleteInstallScript, v.cmdEditInstallScript, v.chkCreatures2COB};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        ZephydWindow w;
        // Keyboard focus is given only inside the active window, so the test waits for activation
        // before any focus check.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.Open(c.file);
        std::vector<QWidget*> expected = c.cycle(w.v());
        ASSERT_EQ(QApplication::focusWidget(), expected.front());
        // The first widget moves to the end to match TabCycle, which finishes back at the start.
        // For example, {A, B, C} becomes {B, C, A}.
        std::rotate(expected.begin(), expected.begin() + 1, expected.end());
        EXPECT_EQ(TabCycle(), expected);
    }
}

// An author who types a name, Tab and a sentence gets the sentence as the
// description, not a second agent.
TEST(FrmZephydFocus, ASentenceTypedAfterTheNameAndTabIsTheDescription)
{
    const std::string file = testsupport::WriteCreatures2File("sentence.cob", {"Ball"});
    ZephydWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.Open(file);
    // Ctrl+A selects the old name, so the typed text replaces "Ball" instead of adding to it.
    QTest::keyClick(w.v().cboAgentName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.v().cboAgentName, QStringLiteral("Red Ball"));
    QTest::keyClick(w.v().cboAgentName, Qt::Key_Tab);
    // Whatever has the focus after Tab gets the sentence. The second Tab leaves that box, so its
    // text is committed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A ball that bounces"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    // Still one agent, named as typed: neither Tab nor the sentence made a second agent.
    EXPECT_EQ(w.cob().NumberOfAgents(), 1);
    EXPECT_EQ(w.cob().AgentName(0), "Red Ball");
    EXPECT_EQ(w.cob().sCOBDescription(), std::optional<std::string>("A ball that bounces"));
    EXPECT_TRUE(w.messages.Empty());
}

TEST(FrmZephydFocus, AClickOnATabLeavesTheFocusOnTheTabBar)
{
    const std::string file = testsupport::WriteCreatures2File("tabs.cob", {"Ball"});
    ZephydWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.Open(file);
    editor::DocumentView& v = w.v();
    QTabBar* bar = v.tabMain->tabBar();
    // The focus in the name box, or in a control of the page being left.
    const std::pair<int, QWidget*> starts[] = {{0, v.cboAgentName},     {0, v.lstInstallScripts},
                                               {1, v.lstRemoverScripts}, {2, v.lstObjectScripts},
                                               {3, v.txtPictureWidth},   {4, v.cboRequiredFilesText}};
    // Six starting points times five tabs gives 30 clicks. Each lands at the centre of the target
    // tab's rectangle.
    for (const auto& [from, start] : starts) {
        for (const int to : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            v.tabMain->setCurrentIndex(from);
            start->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), start);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(to).center());
            EXPECT_EQ(v.tabMain->currentIndex(), to);
            EXPECT_EQ(QApplication::focusWidget(), bar);
        }
    }
    // No text was left selected in the injection amount box, and no click changed the document.
    EXPECT_EQ(v.txtInjectionAmount->selectedText(), QString());
    EXPECT_FALSE(w.cob().bChanged());
}

} // namespace
