/*
 * Tests the command line console window. Each test opens it through frmCommandLineInterface::Open
 * with a sender lambda that records every (game, macro) pair and answers "reply to " plus the
 * macro, then drives it through its named child widgets. History is checked in two places: the
 * cboScript combo box and the registry store's CLIHistoryN values. Message boxes are collected by
 * a MessageRecorder, and help URLs by an opener the fixture installs. Storage failures are made by
 * adding SQLite triggers that abort chosen inserts in the registry database.
 */
#include "scripting/macro_tools/frm_command_line_interface.h"

#include "message_recorder.h"
#include "platform/qt/help_viewer.h"
#include "platform/registry_store.h"
#include "scripting/game_link/game_link.h"
#include "standin_game_process.h"
#include "scripting/macro_tools/macro_sender.h"
#include "test_sandbox.h"
#include "window_child.h"
#include "window_shot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Lets googletest print a QString in failure messages as quoted text instead of raw bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Prints a QSize as "width x height" in failure messages.
void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using scripting::frmCommandLineInterface;
using scripting::kZephydRegistryKey;
using testsupport::ChildOf;

QString Q(const std::string& text)
{
    // fromStdString reads the bytes as UTF-8, so the escaped literals in the tests arrive as
    // single characters.
    return QString::fromStdString(text);
}

// A script of some hundred thousand characters, such as an author pastes.
std::string LongScript()
{
    // Each ",setv va00 1" adds 12 characters. After 8333 of them the script is 4 + 99996 = 100000
    // long, the loop stops, and ",endm" makes 100005.
    std::string script = "inst";
    while (script.size() < 100000)
        script += ",setv va00 1";
    return script + ",endm";
}

// One call made to the sender: the game number the console chose and the exact macro text.
struct Sent {
    int game;
    QString macro;
};

// Fixture for every test below. It owns the main window the console replaces, the flags and help
// file handed to Open, and the records of sends, messages and help URLs.
class CommandLineInterfaceWindow : public testing::Test {
protected:
    CommandLineInterfaceWindow()
    {
        // Help requests land in helpUrls instead of opening anything. Returning true reports the
        // open as done.
        platform::SetHelpUrlOpener([this](const QUrl& url) {
            helpUrls.push_back(url);
            return true;
        });
        // Shown first so the tests can see the console hide it and bring it back.
        mainWindow.show();
    }
    // Clears the opener so no later code calls a lambda holding this destroyed fixture.
    ~CommandLineInterfaceWindow() override { platform::SetHelpUrlOpener({}); }

    frmCommandLineInterface* Open(int useCreaturesVersion = 1)
    {
        // The lambda fills reply even when failing is set, so a failed send still shows "reply to
        // " plus the macro. Each call overwrites console, so a test holding two consoles must keep
        // the returned pointers.
        console = frmCommandLineInterface::Open(&mainWindow, alwaysOnTop, useCreaturesVersion, helpFile,
                                                [this](int game, const QString& macro, QString& reply) {
                                                    sent.push_back({game, macro});
                                                    reply = Q("reply to ") + macro;
                                                    return !failing;
                                                });
        return console;
    }


    // Reads the combo box items in order, newest first by the tests' expectations.
    QStringList History()
    {
        QStringList items;
        auto* box = ChildOf<QComboBox>(console, "cboScript");
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    void Execute(const std::string& script)
    {
        // Sets the text directly and clicks Execute, bypassing the keyboard path that Enter takes.
        console->txtString()->setText(Q(script));
        ChildOf<QPushButton>(console, "cmdExecute")->click();
    }

    void Close() { ChildOf<QPushButton>(console, "cmdClose")->click(); }

    static void StoreHistoryValue(int number, const std::string& text)
    {
        RegistryStore& store = RegistryStore::Default();
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, kZephydRegistryKey));
        // Values are named CLIHistory0, CLIHistory1 and so on, the names the console reads and
        // writes.
        ASSERT_TRUE(store.SetValue(RegistryRoot::CurrentUser, kZephydRegistryKey, "CLIHistory" + std::to_string(number),
                                   text));
    }

    static std::optional<std::string> StoredHistoryValue(int number)
    {
        const auto value = RegistryStore::Default().GetValue(RegistryRoot::CurrentUser, kZephydRegistryKey,
                                                             "CLIHistory" + std::to_string(number));
        // An absent value gives nullopt, which the tests use to see where writing stopped.
        if (!value)
            return std::nullopt;
        // std::get throws if the stored value is not a string.
        return std::get<std::string>(*value);
    }

    // From here on the registry refuses the writes the condition picks, as a
    // full disk or a locked database would.
    static void RefuseInserts(const std::string& table, const std::string& condition)
    {
        sqlite3* db = nullptr;
        // A second connection on the registry's own database file, so the trigger applies to the
        // store's later writes.
        ASSERT_EQ(sqlite3_open(RegistryStore::Default().DatabasePath().c_str(), &db), SQLITE_OK);
        // The trigger is always named refuse, so a second call on the same database fails the
        // EXPECT below. RAISE(ABORT) makes only the matching inserts fail.
        const std::string trigger = "CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + condition +
                                    " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        EXPECT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Collects the message boxes raised while the fixture lives. Tests read their count and the
    // last one's text, title and icon.
    platform::MessageRecorder boxes;
    QWidget mainWindow;
    bool alwaysOnTop = false;
    bool failing = false;
    // A real file in the sandbox; help URLs are compared against its local path.
    QString helpFile = Q(testsupport::WriteSandboxFile("Zephyd.html", "<html></html>"));
    std::vector<Sent> sent;
    std::vector<QUrl> helpUrls;
    // A QPointer, so it turns null once a closed console is deleted.
    QPointer<frmCommandLineInterface> console;
};

TEST_F(CommandLineInterfaceWindow, OpensInPlaceOfTheMainWindowReadyForACommand)
{
    // Number 3 is left out, so the value under 4 must never appear.
    StoreHistoryValue(0, "inst,a,endm");
    StoreHistoryValue(1, "inst,b,endm");
    StoreHistoryValue(2, "inst,c,endm");
    StoreHistoryValue(4, "inst,e,endm");
    // Each pass opens and closes a console, checking that the game version sets the Creatures 2
    // box.
    for (int version : {1, 2}) {
        Open(version);
        EXPECT_EQ(console->windowTitle(), Q("Command Line Interface"));
        EXPECT_TRUE(console->isVisible());
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_EQ(ChildOf<QCheckBox>(console, "chkCreatures2")->isChecked(), version == 2);
        EXPECT_EQ(History(), (QStringList{Q("inst,a,endm"), Q("inst,b,endm"), Q("inst,c,endm")}))
            << "reading stops at the first missing number";
        // The console starts with an empty script frame, caret at 5, between the two commas.
        EXPECT_EQ(console->txtString()->text(), Q("inst,,endm"));
        EXPECT_EQ(console->txtString()->cursorPosition(), 5);
        Close();
        EXPECT_TRUE(mainWindow.isVisible());
        // Runs pending deleteLater calls, so a console that deleted itself on close leaves console
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(console.isNull()) << "a closed console is gone";
    }
}

TEST_F(CommandLineInterfaceWindow, OpensCentredAtItsLaidOutSizeAndTheMainWindowComesBackWhereItWas)
{
    mainWindow.resize(300, 200);
    mainWindow.move(37, 41);
    const QPoint place = mainWindow.pos();
    Open();
    // The frame centre may sit up to 8 pixels from the screen centre in all, allowing for window
    // decorations.
    const QPoint offCentre = console->frameGeometry().center() - console->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 8) << offCentre.x() << "," << offCentre.y();
    EXPECT_EQ(console->size(), console->sizeHint()) << "placed at the size its layout gives it";
    // A window manager may put a window that is shown again anywhere.
    mainWindow.move(400, 300);
    Close();
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(mainWindow.pos(), place);
}

TEST_F(CommandLineInterfaceWindow, ExecuteSendsToTheChosenGameAndShowsTheReply)
{
    Open();
    Execute("inst,dde: gids root,endm");
    ChildOf<QCheckBox>(console, "chkCreatures2")->click();
    // The second send goes to game 2 and fails, with empty text, yet it is still sent, answered
    // and kept in the history.
    failing = true;
    Execute("");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].game, 1);
    EXPECT_EQ(sent[0].macro, Q("inst,dde: gids root,endm"));
    EXPECT_EQ(sent[1].game, 2);
    EXPECT_EQ(sent[1].macro, Q(""));
    EXPECT_EQ(ChildOf<QPlainTextEdit>(console, "txtReply")->toPlainText(), Q("reply to "));
    EXPECT_EQ(History(), (QStringList{Q(""), Q("inst,dde: gids root,endm")}));

    Execute("inst,dde: gids root,endm");
    // After an execute the whole script is selected, so typing replaces it, as the Enter step
    // below shows.
    EXPECT_EQ(console->txtString()->selectedText(), Q("inst,dde: gids root,endm"));
    QTest::keyClicks(console->txtString(), Q("sys: wtop"));
    QTest::keyClick(console->txtString(), Qt::Key_Return);
    EXPECT_EQ(sent.back().macro, Q("sys: wtop")) << "Enter executes what was typed over the selection";
    EXPECT_TRUE(console->isVisible());
}

// The games read their scripts as Windows-1252 bytes: a script with another
// character is refused as the script editor refuses it, the character selected
// to be mended, and neither sent nor kept in the history.
TEST_F(CommandLineInterfaceWindow, AScriptWithACharacterTheGamesCannotReadIsRefusedUnsent)
{
    Open();
    QLineEdit* box = console->txtString();
    box->selectAll();
    // Pasting over a full selection replaces the whole line, as an author's paste would.
    QApplication::clipboard()->setText(QString::fromUtf8("inst,sndf \xe2\x98\x83,endm"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "The character \"\xe2\x98\x83\" (U+2603) cannot be sent: the games take only "
                                 "Western European (Windows-1252) characters.");
    EXPECT_EQ(boxes.Last().title, "Zephyd");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(box->text(), QString::fromUtf8("inst,sndf \xe2\x98\x83,endm"));
    // Only the offending character is selected, so the next paste replaces just it.
    EXPECT_EQ(box->selectedText(), QString::fromUtf8("\xe2\x98\x83"));
    EXPECT_TRUE(History().isEmpty());

    // Mended, it goes, with its Western European characters.
    QApplication::clipboard()->setText(QString::fromUtf8("\xe2\x82\xac"));
    // The pasted replacement is one the games accept, so the same Enter now sends, and no second
    // message appears.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].macro, QString::fromUtf8("inst,sndf \xe2\x82\xac,endm"));
    EXPECT_EQ(boxes.Messages().size(), 1u);
}

// What is typed is what is sent: the history never completes it, in any
// case, on Execute or on Enter, while its list still opens and chooses.
TEST_F(CommandLineInterfaceWindow, TypedTextIsSentAsTypedAndTheHistoryOnlyChosen)
{
    StoreHistoryValue(0, "inst,dde: putv [Hello, world],endm");
    StoreHistoryValue(1, "inst,dde: gids root,endm");
    Open();
    QLineEdit* box = console->txtString();
    // Uppercase and prefix forms of stored scripts. Any of them would change if the box completed
    // from the history.
    for (const char* typed : {"INST,DDE: PUTV [HELLO, WORLD],ENDM", "inst,dde: putv", "inst,dde: g", "i"}) {
        SCOPED_TRACE(typed);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, Q(typed));
        // Lets any deferred completion run before the text is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), Q(typed));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().macro, Q(typed));
    }
    ChildOf<QPushButton>(console, "cmdClose")->click();
    sent.clear();

    Open();
    auto* combo = ChildOf<QComboBox>(console, "cboScript");
    combo->showPopup();
    // Waits until the popup is shown so the Return below reaches its view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    const int row = History().indexOf(Q("inst,dde: gids root,endm"));
    ASSERT_GE(row, 0);
    const QModelIndex chosen = combo->view()->model()->index(row, 0);
    combo->view()->setCurrentIndex(chosen);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(console->txtString()->text(), Q("inst,dde: gids root,endm"));
    ChildOf<QPushButton>(console, "cmdExecute")->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().macro, Q("inst,dde: gids root,endm"));
}

// A pasted script goes to the game whole, however long; one longer than the
// game link carries is refused with the link's message, and no part of it sent.
TEST_F(CommandLineInterfaceWindow, APastedScriptIsSentWholeOrNotAtAll)
{
    testsupport::StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("1")}));
    // Reconnect waits become no-ops for the test; the previous wait is kept and restored at the
    // end.
    const scripting::ReconnectWait realWait = scripting::SetReconnectWait([](int) {});
    // Uses the real sender instead of the recording lambda, so sent stays empty here.
    console = frmCommandLineInterface::Open(&mainWindow, alwaysOnTop, 1, helpFile, scripting::SendMacroToCreatures);
    QLineEdit* box = console->txtString();
    const auto paste = [box](const std::string& script) {
        QApplication::clipboard()->setText(Q(script));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
    };
    const std::string script = LongScript();
    paste(script);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(script.size()));
    std::vector<std::string> logged = game.LoggedMacros();
    ASSERT_EQ(logged.size(), 1u);
    // The stand-in logs the start of a long macro and the length it received.
    EXPECT_EQ(logged.back(), script.substr(0, 4096) + " [cut: " + std::to_string(script.size()) + " bytes in all]");

    // "inst," plus 1100000 letters gives 1100005 characters, beyond what the link carries.
    std::string tooLong = "inst,";
    tooLong.append(1100000, 'a');
    paste(tooLong);
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(tooLong.size()));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("too long"), std::string::npos) << boxes.Last().text;
    // An unchanged log shows no part of the long script reached the game.
    EXPECT_EQ(game.LoggedMacros(), logged);
    scripting::SetReconnectWait(realWait);
}

// The console keeps its laid-out size whatever its history holds: a long
// script sent once does not widen the window every time it opens again.
TEST_F(CommandLineInterfaceWindow, ALongScriptInTheHistoryLeavesTheConsoleItsSize)
{
    Open();
    // The size with an empty history, the baseline the long entry must not change.
    const QSize usual = console->size();
    Close();
    StoreHistoryValue(0, LongScript());
    Open();
    ASSERT_EQ(History().size(), 1);
    EXPECT_EQ(History().front().toStdString(), LongScript());
    EXPECT_EQ(console->size(), usual);
}

TEST_F(CommandLineInterfaceWindow, HistoryKeepsTheNewestTenOnceEachAndComesBackNextTime)
{
    Open();
    // Scripts 0 to 11 are run, then 5 again, which moves to the front instead of appearing twice.
    for (int i = 0; i < 12; ++i)
        Execute("inst,command " + std::to_string(i) + ",endm");
    Execute("inst,command 5,endm");
    QStringList expected{Q("inst,command 5,endm")};
    // The newest ten are 5, then 11 down to 2 without 5; scripts 0 and 1 are dropped.
    for (int i = 11; i >= 2; --i)
        if (i != 5)
            expected << Q("inst,command " + std::to_string(i) + ",endm");
    EXPECT_EQ(History(), expected);
    Close();

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(StoredHistoryValue(i), expected.at(i).toStdString()) << i;
    // Only ten values are written, so CLIHistory10 is absent.
    EXPECT_FALSE(StoredHistoryValue(10).has_value());
    EXPECT_TRUE(boxes.Empty());

    Open();
    EXPECT_EQ(History(), expected);
    EXPECT_EQ(console->txtString()->text(), Q("inst,,endm"));
}

TEST_F(CommandLineInterfaceWindow, KeyThatCannotBeCreatedWritesNothingAndTheMainWindowReturns)
{
    ASSERT_TRUE(RegistryStore::Default().CreateKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane\\Zephyd"));
    // Refuses any new key row named 1.x, so the console cannot create the key it saves under.
    RefuseInserts("keys", "NEW.name = '1.x'");
    Open();
    Execute("inst,a,endm");
    Close();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not open Zephyd registry key for saving Command Line history!");
    EXPECT_EQ(boxes.Last().title, "Zephyd");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(StoredHistoryValue(0).has_value());
}

TEST_F(CommandLineInterfaceWindow, FailedValueWriteStopsTheSave)
{
    ASSERT_TRUE(RegistryStore::Default().CreateKey(RegistryRoot::CurrentUser, kZephydRegistryKey));
    // The scripts run as c, b, a, so the history is a, b, c. CLIHistory0 is written, CLIHistory1
    // is refused, and CLIHistory2 is not tried.
    RefuseInserts("key_values", "NEW.name = 'CLIHistory1'");
    Open();
    Execute("inst,c,endm");
    Execute("inst,b,endm");
    Execute("inst,a,endm");
    Close();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not save Command Line history to Zephyd registry key!");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(StoredHistoryValue(0), "inst,a,endm");
    EXPECT_FALSE(StoredHistoryValue(1).has_value());
    EXPECT_FALSE(StoredHistoryValue(2).has_value()) << "no entry after the failed one";
}

TEST_F(CommandLineInterfaceWindow, EscHelpAndF1LookUpTheWordAtTheCaret)
{
    Open();
    console->txtString()->setText(Q("inst,snde bell,endm"));
    // Caret at 7 sits inside "snde", which runs from 5 to 8.
    console->txtString()->setCursorPosition(7);
    QTest::keyClick(console, Qt::Key_Escape);
    EXPECT_TRUE(console->isVisible()) << "Esc does not close the console";
    QTest::keyClick(console->txtString(), Qt::Key_F1);
    ChildOf<QPushButton>(console, "cmdHelp")->click();
    // Three lookups: Esc, F1 and the Help button each open help for the same word.
    ASSERT_EQ(helpUrls.size(), 3u);
    for (const QUrl& url : helpUrls) {
        EXPECT_EQ(url.fragment(), Q("snde"));
        EXPECT_EQ(url.toLocalFile(), helpFile);
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(CommandLineInterfaceWindow, AlwaysOnTopFollowsAndChangesTheSetting)
{
    // The console shares this flag, so its checkbox writes back into it, as checked below.
    alwaysOnTop = true;
    Open();
    EXPECT_TRUE(ChildOf<QCheckBox>(console, "chkAlwaysOnTop")->isChecked());
    // The stay-on-top hint is set on the window and toggled with the checkbox while the console
    // stays shown.
    EXPECT_TRUE(console->windowFlags() & Qt::WindowStaysOnTopHint);
    ChildOf<QCheckBox>(console, "chkAlwaysOnTop")->click();
    EXPECT_FALSE(alwaysOnTop);
    EXPECT_FALSE(console->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(console->isVisible());
    ChildOf<QCheckBox>(console, "chkAlwaysOnTop")->click();
    EXPECT_TRUE(alwaysOnTop);
    EXPECT_TRUE(console->windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace

namespace {

TEST_F(CommandLineInterfaceWindow, EveryCaptionHasRoomAtTheDesktopFont)
{
    Open();
    // Executing first fills the reply box and history, so their laid-out sizes are checked too.
    Execute("inst,dde: gids root,endm");
    QApplication::processEvents();
    for (QWidget* control : console->findChildren<QWidget*>()) {
        // Hidden and unnamed widgets are skipped; each named visible one must be at least as wide
        // as its size hint and lie inside the console.
        if (!control->isVisible() || control->objectName().isEmpty())
            continue;
        EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
        EXPECT_TRUE(console->rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    const QImage shot = console->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Saves a screenshot only when the test run asks for one.
    testsupport::SaveShotIfAsked(shot, "console.png");
}

// Two consoles (of two instances of the editor) on one key: the one closed
// last adds its scripts to the history as stored then, keeping the other's.
TEST_F(CommandLineInterfaceWindow, TwoConsolesKeepEachOthersScripts)
{
    StoreHistoryValue(0, "old");
    // Two consoles on the same registry key; console is pointed at each in turn so the helpers act
    // on it.
    frmCommandLineInterface* first = Open();
    frmCommandLineInterface* second = Open();
    console = first;
    Execute("inst,first,endm");
    console = second;
    Execute("inst,second,endm");
    console = first;
    // The first console saves its script before the second closes.
    Close();
    console = second;
    // The second console saves last. It keeps the first one's script and the older stored entry
    // behind its own, as the next open shows.
    Close();

    Open();
    EXPECT_EQ(History(), (QStringList{Q("inst,second,endm"), Q("inst,first,endm"), Q("old")}));
    Close();
}

} // namespace
