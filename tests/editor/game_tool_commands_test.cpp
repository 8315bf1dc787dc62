#include "editor/frm_zephyd.h"
#include "editor/game_tool_commands.h"

#include "platform/file_io.h"
#include "message_recorder.h"
#include "platform/qt/program_start.h"
#include "scripting/game_link/game_link.h"
#include "standin_game_process.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

using Macros = std::vector<std::string>;
using testsupport::ChildOf;

// gtest uses this overload to print QString values in failed expectations, as UTF-8 text wrapped
// in double quotes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One recorded start request: the executable, its argument list and the working folder the starter
// was given.
struct StartedProgram {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// The main window with its menus; programs are recorded instead of started and
// sends reach the stand-in game without the reconnect wait.
class GameToolCommands : public testing::Test {
protected:
    // The reconnect wait becomes a no-op so sends do not pause. The program starter records each
    // request and returns startSucceeds instead of launching anything, so tests set that flag to
    // false to reach the failure paths.
    GameToolCommands()
    {
        scripting::SetReconnectWait([](int) {});
        platform::SetProgramStarter([this](const QString& program, const QStringList& arguments,
                                           const QString& folder) {
            started.push_back({program, arguments, folder});
            return startSucceeds;
        });
    }
    ~GameToolCommands() override
    {
        scripting::DisconnectFromCreatures();
        scripting::SetReconnectWait({});
        platform::SetProgramStarter({});
    }

    // Looks up a menu action among the window's children by its object name.
    QAction* Item(const char* name) { return ChildOf<QAction>(window, name); }

    // Separators become "-", so a menu's whole layout compares as one string list.
    static QStringList Captions(const QMenu* menu)
    {
        QStringList captions;
        for (const QAction* item : menu->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return captions;
    }

    // An ASSERT inside this void helper returns only from the helper, so a test that calls it
    // keeps running after a failed start. The world file is written empty for each start.
    void StartGame(int number)
    {
        ASSERT_TRUE(game.Start({QStringLiteral("--game"), QString::number(number), QStringLiteral("--world"),
                                testsupport::WriteWorldFile("world.txt", "")}));
    }

    platform::MessageRecorder boxes;
    std::vector<StartedProgram> started;
    bool startSucceeds = true;
    testsupport::StandinGameProcess game;
    editor::frmZephyd window;
};

} // namespace

TEST_F(GameToolCommands, TheMenusHoldTheirItemsInOrder)
{
    EXPECT_EQ(Captions(window.mnuTools()),
              (QStringList{QStringLiteral("Start Creatures &1"), QStringLiteral("Start Creatures &2"),
                           QStringLiteral("&Inject COB"), QStringLiteral("&Remove Agent"), QStringLiteral("-"),
                           QStringLiteral("New &Zephyd Window..."), QStringLiteral("&Frambly..."),
                           QStringLiteral("&AutoScript..."), QStringLiteral("C&ommand Line Interface..."),
                           QStringLiteral("P&arcelon..."), QStringLiteral("-"), QStringLiteral("Pre&ferences...")}));
    EXPECT_EQ(Captions(window.mnuHelp()),
              (QStringList{QStringLiteral("Help &Topics"), QStringLiteral("Zephyd on the Web"), QStringLiteral("-"),
                           QStringLiteral("&About...")}));
    // The web entry in the Help menu is a submenu, so its item's own caption is checked through
    // the action.
    EXPECT_EQ(Item("mnuHelpHelpTopics")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Item("mnuHelpZephydWebHomePage")->text(), QStringLiteral("Home Page"));
}

TEST_F(GameToolCommands, StartCreatures1RunsItsCommandLineThenBringsItToTheTop)
{
    StartGame(1);
    window.Settings().Games.Creatures1Directory = QStringLiteral("/games/My Creatures/");
    window.Settings().Games.Creatures1CommandLine = QStringLiteral("\"/games/My Creatures/Creatures.exe\" -embedding");
    Item("mnuToolsStartCreatures1")->trigger();
    ASSERT_EQ(started.size(), 1u);
    const QString program = QStringLiteral("/games/My Creatures/Creatures.exe");
    // When Wine is found on PATH, Wine is the recorded program and the game path becomes its first
    // argument. Either form passes, so the test holds with or without Wine installed.
    if (started[0].program == program)
        EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("-embedding")});
    else
        EXPECT_EQ(started[0].arguments, (QStringList{program, QStringLiteral("-embedding")})) << "through wine";
    // After a successful start, the window sends only the bring-to-top macro to the game.
    EXPECT_EQ(game.LoggedMacros(), Macros{"sys: wtop"});
}

// A start that fails says why in a box, and nothing is sent to a game that
// is not there: the stand-in game runs only to show what would reach it.
TEST_F(GameToolCommands, AGameStartThatFailsSaysWhyAndSendsNothing)
{
    StartGame(1);
    const std::string folder = testsupport::MakeSandboxFolder("Creatures");
    const std::string wineFolder = testsupport::MakeSandboxFolder("wine-bin");
    // The fake wine prints one complaint line to stderr and exits with 1, which is the text the
    // box is expected to quote after "Wine said:".
    const std::string wine = testsupport::WriteSandboxFile(
        "wine-bin/wine", "#!/bin/sh\nprintf '%s\\n' 'wine: cannot find L\"Z:\\\\Creatures\\\\Creatures.exe\"' >&2\nexit 1\n");
    // owner_all includes the execute bit, so the script can be found and run as a program.
    std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
    const std::string noWine = testsupport::MakeSandboxFolder("empty-bin");
    // PATH is saved so that each case can restore it right after its trigger.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const QString commandLine =
        QLatin1Char('"') + QString::fromStdString(folder) + QStringLiteral("/Creatures.exe\" -embedding");
    struct Case {
        const char* name;
        std::string searchPath;
        bool realStart;
        std::string why;
    };
    // The first case keeps the recording starter, which refuses, so no reason is appended and
    // exactly one start is recorded. The other two use the real starter, so nothing reaches
    // started.
    const Case cases[] = {
        {"the start refused", noWine, false, ""},
        {"under Wine, which complains", wineFolder, true,
         "\n\nWine said:\nwine: cannot find L\"Z:\\\\Creatures\\\\Creatures.exe\""},
        {"without Wine, the program missing", noWine, true, "\n\n" + platform::SystemErrorText(ENOENT)},
    };
    startSucceeds = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        started.clear();
        // The search path decides whether the fake wine is found: wine-bin has it, empty-bin does
        // not.
        setenv("PATH", c.searchPath.c_str(), 1);
        // Once cleared, the recording starter is never put back, so the refused case must stay
        // first in the table.
        if (c.realStart)
            platform::SetProgramStarter({});
        window.Settings().Games.Creatures1Directory = QString::fromStdString(folder);
        window.Settings().Games.Creatures1CommandLine = commandLine;
        Item("mnuToolsStartCreatures1")->trigger();
        // PATH is restored before the assertions, so a failing ASSERT does not leave the sandbox
        // PATH in place for later tests.
        setenv("PATH", path.c_str(), 1);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Creatures 1 could not be started: " + commandLine.toStdString() + c.why);
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(game.LoggedMacros(), Macros{});
        EXPECT_EQ(started.size(), c.realStart ? 0u : 1u);
    }

    // Creatures 2 is started by connecting to it; the link says why that failed.
    boxes.Clear();
    Item("mnuToolsStartCreatures2")->trigger();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // rfind with position 0 returns 0 only when the text begins with the given prefix.
    EXPECT_EQ(boxes.Last().text.rfind("An error occurred while trying to connect to Creatures: ", 0), 0u);
    EXPECT_EQ(game.LoggedMacros(), Macros{});
}

TEST_F(GameToolCommands, StartCreatures2OnlySendsWtop)
{
    // The link to game 2 is the start itself: no program is launched, and only the bring-to-top
    // macro arrives.
    StartGame(2);
    Item("mnuToolsStartCreatures2")->trigger();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(game.LoggedMacros(), Macros{"sys: wtop"});
}

TEST_F(GameToolCommands, ProgramsOfTheToolSetStartFromTheProgramFolder)
{
    // Each tool starts from the folder holding the running executable with no arguments, and New
    // Window starts that executable again.
    const QString folder = QCoreApplication::applicationDirPath();
    const std::pair<const char*, QString> cases[] = {
        {"mnuToolsNewZephydWindow", QCoreApplication::applicationFilePath()},
        {"mnuToolsFrambly", folder + QStringLiteral("/frambly")},
        {"mnuToolsParcelon", folder + QStringLiteral("/parcelon")},
    };
    for (const auto& [item, program] : cases) {
        started.clear();
        Item(item)->trigger();
        ASSERT_EQ(started.size(), 1u) << item;
        EXPECT_EQ(started[0].program, program);
        EXPECT_TRUE(started[0].arguments.isEmpty());
        EXPECT_EQ(started[0].workingFolder, folder);
    }
    EXPECT_TRUE(boxes.Empty());

    // A refused tool start reports only the program path, with no reason after it.
    startSucceeds = false;
    Item("mnuToolsParcelon")->trigger();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Parcelon could not be started: " + (folder + QStringLiteral("/parcelon")).toStdString());
}

TEST_F(GameToolCommands, PreferencesAutoScriptAndAboutOpenOverTheWindow)
{
    QStringList shown;
    // trigger() blocks in the dialog's modal loop, so the zero-delay timer must be queued before
    // it. The timer runs inside that loop, records the dialog's object name, checks that it is
    // parented to the window, and closes it so trigger() returns.
    const auto closeNext = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            shown << dialog->objectName();
            EXPECT_EQ(dialog->parentWidget(), &window);
            dialog->close();
        });
    };
    closeNext();
    Item("mnuToolsPreferences")->trigger();
    closeNext();
    Item("mnuToolsAutoScript")->trigger();
    closeNext();
    Item("mnuHelpAbout")->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("frmPreferences"), QStringLiteral("frmAutoScript"),
                                  QStringLiteral("frmAbout")}));
}

TEST_F(GameToolCommands, TheConsoleTakesThePlaceOfTheWindow)
{
    // The window must be shown first, or the check that it is hidden would prove nothing.
    window.show();
    Item("mnuToolsCommandLineInterface")->trigger();
    EXPECT_FALSE(window.isVisible());
    QWidget* console = nullptr;
    // The console is any other visible top-level widget; if several match, the last one wins.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &window && widget->isVisible())
            console = widget;
    }
    ASSERT_NE(console, nullptr);
    console->close();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(GameToolCommands, InjectAgentAndRemoveAgentSendTheSelectedAgent)
{
    StartGame(2);
    document::COB& cob = window.CurrentCOB();
    cob.Initialise();
    cob.SetCOBType(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.AddObjectScript("scrp 2 21 1 1");
    cob.SetsInjectionScript("new: simp 1");
    cob.SetsRemoverScript("kill targ");
    Item("mnuToolsInjectCOB")->trigger();
    Item("mnuToolsRemoveAgent")->trigger();
    // Injecting sends the object scripts, then the injection script, then the bring-to-top macro;
    // removing sends only the remover script.
    EXPECT_EQ(game.LoggedMacros(), (Macros{"scrp 2 21 1 1", "new: simp 1", "sys: wtop", "kill targ"}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(GameToolCommands, InjectButtonsSendTheSelectedLinesOfTheirLists)
{
    StartGame(1);
    editor::DocumentView& view = window.View();
    auto* commands = window.findChild<editor::GameToolCommands*>();
    ASSERT_NE(commands, nullptr);
    commands->ConnectInjectButtons();
    // ConnectInjectButtons may run more than once, and each click must still send each selected
    // line only once.
    commands->ConnectInjectButtons(); // a second call connects nothing twice

    document::COB& cob = window.CurrentCOB();
    cob.Initialise();
    cob.SetCOBType(1);
    for (const char* script : {"inst 1", "inst 2", "inst 3"})
        cob.AddInstallScript(script);
    cob.AddObjectScript("scrp 2 1 1 1");
    cob.AddObjectScript("scrp 2 1 1 2");
    view.lstInstallScripts->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    view.lstObjectScripts->addItems({QStringLiteral("1"), QStringLiteral("2")});
    view.lstInstallScripts->setSelectionMode(QAbstractItemView::MultiSelection);
    view.lstInstallScripts->item(2)->setSelected(true);
    // Lines are selected out of order (3 before 1), yet the sends follow list order: inst 1 and
    // then inst 3.
    view.lstInstallScripts->item(0)->setSelected(true);
    view.lstObjectScripts->item(1)->setSelected(true);
    // A disabled button ignores click(), so both are enabled by hand.
    view.cmdInjectInstallScript->setEnabled(true);
    view.cmdInjectObjectScript->setEnabled(true);

    view.cmdInjectInstallScript->click();
    view.cmdInjectObjectScript->click();
    EXPECT_EQ(game.LoggedMacros(), (Macros{"inst 1", "inst 3", "scrp 2 1 1 2"}));
}

namespace {

// Counts the paint events one widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Every paint event is counted, and the base filter's answer lets each event pass on, so
    // painting itself is unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What the window showed, and whether it took input, at one moment of an injection.
struct Moment {
    // statusPaints is the running total of the status label's paints at the moment of sampling,
    // not the count since the previous sample.
    QString status;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    int statusPaints = 0;
    bool closed = false;
};

} // namespace

TEST_F(GameToolCommands, WhileInjectingTheWindowRepaintsSaysWhatIsSentAndTakesNoInput)
{
    StartGame(1);
    // With the real wait before each connect, the injection lasts long enough for the 300 ms probe
    // to fire several times inside the event loop that runs while the link waits.
    scripting::SetReconnectWait({}); // the real second before each connect
    window.show();
    document::COB& cob = window.CurrentCOB();
    cob.Initialise();
    cob.SetCOBType(1);
    cob.AddObjectScript("scrp 2 1 1 1");
    const PaintCounter status(window.lblStatus());

    std::vector<Moment> moments;
    QTimer probe;
    probe.setInterval(300);
    // Each probe first records the status text, the override cursor and the paint count. It then
    // tries Ctrl+N, a click on the game 2 box and a window close, and the final checks confirm
    // that none of them acted.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        moments.push_back({window.lblStatus()->text(), cursor ? cursor->shape() : Qt::ArrowCursor, status.paints,
                           false});
        // File > New by its key, the Creatures 2 box and the close box: none may act.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QTest::mouseClick(window.View().chkCreatures2COB, Qt::LeftButton);
        moments.back().closed = window.close();
    });
    probe.start();
    Item("mnuToolsInjectCOB")->trigger();
    probe.stop();

    EXPECT_EQ(game.LoggedMacros(), (Macros{"scrp 2 1 1 1", "sys: wtop"}));
    // Two sends with a real wait each should give at least four samples at the 300 ms interval.
    ASSERT_GE(moments.size(), 4u) << "the window's events run while the link waits";
    EXPECT_EQ(moments.front().status, QStringLiteral("Sending object script 1 of 1 to Creatures 1..."));
    EXPECT_EQ(moments.back().status, QStringLiteral("Sending \"sys: wtop\" to Creatures 1..."));
    EXPECT_GT(moments.front().statusPaints, 0) << "the status line is painted while the link waits";
    EXPECT_GT(moments.back().statusPaints, moments.front().statusPaints);
    for (const Moment& moment : moments) {
        EXPECT_EQ(moment.cursor, Qt::WaitCursor);
        EXPECT_FALSE(moment.closed);
    }
    EXPECT_EQ(window.lblStatus()->text(), QStringLiteral("Sent 2 of 2 to Creatures 1."));
    EXPECT_TRUE(window.isVisible());
    // The type is still 1 because the checkbox click was ignored, and the script count shows that
    // Ctrl+N made no new document.
    EXPECT_EQ(cob.COBType(), 1);
    EXPECT_EQ(cob.nNumberOfObjectScripts(), 1) << "no new document was made";
    // The wait cursor is removed once the injection ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(GameToolCommands, TheStatusLineSaysHowManySendsTheGameTook)
{
    // No game is running: each send is refused with the link's message.
    document::COB& cob = window.CurrentCOB();
    cob.Initialise();
    cob.SetCOBType(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsRemoverScript("kill targ");
    Item("mnuToolsRemoveAgent")->trigger();
    // The status counts the sends the game accepted against those tried: 0 of 1 with no game, then
    // 1 of 1 once it runs.
    EXPECT_EQ(window.lblStatus()->text(), QStringLiteral("Sent 0 of 1 to Creatures 2."));
    // A single refused send raises a single box.
    EXPECT_EQ(boxes.Messages().size(), 1u);

    StartGame(2);
    Item("mnuToolsRemoveAgent")->trigger();
    EXPECT_EQ(window.lblStatus()->text(), QStringLiteral("Sent 1 of 1 to Creatures 2."));
}
