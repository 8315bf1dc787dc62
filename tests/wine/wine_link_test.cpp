// The game link to Windows games running under Wine, end to end: the editor's
// link, send_macro, AutoScript and the injection commands reach the Windows
// stand-in game through drovane-wine-link, in a prefix the tests make.

#include "wine_session.h"

#include "core/document/cob.h"
#include "editor/game_commands/game_injection.h"
#include "message_recorder.h"
#include "scripting/macro_tools/frm_autoscript.h"
#include "scripting/game_link/game_link.h"
#include "window_child.h"

#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using winetest::WindowsGame;
using winetest::WineLinkProcess;
using winetest::ProgramRun;
using winetest::RunToTheEnd;
using winetest::RunWine;
using winetest::WineSession;
using Macros = std::vector<std::string>;
using testsupport::ChildOf;

// Every test game starts with this world: scripts for 2 6 1 at events 0 and 4, which come back as
// the reply "0 4" and as the remover's two scrx lines.
constexpr char kWorld[] = "scrp 2 6 1 0,wait 10,endm\n"
                          "scrp 2 6 1 4,snde bell,endm\n";
// How long to wait for window titles to change after a game starts or stops.
constexpr int kWindowWaitMs = 10000;

// Ends the shared Wine session once, after every test in the program has run.
class EndTheSession : public testing::Environment {
public:
    void TearDown() override { WineSession::End(); }
};

// Registering during static initialisation hands the environment to Google Test, which owns and
// deletes it.
const testing::Environment* const endTheSession = testing::AddGlobalTestEnvironment(new EndTheSession);

// Runs send_macro to completion with the game number and macro as arguments; the result carries
// its exit code, standard output and error output.
ProgramRun RunSendMacro(int game, const char* macro)
{
    return RunToTheEnd(WineSession::Program("send_macro"), {QString::number(game), QString::fromLatin1(macro)});
}

// Each test starts the link and the games it needs; the prefix is shared.
class WineLink : public testing::Test {
protected:
    // Skips without Wine; otherwise makes reconnects immediate and starts a fresh link, so each
    // test's games talk through that test's own link.
    void SetUp() override
    {
        if (const auto missing = WineSession::Missing(); !missing.empty())
            GTEST_SKIP() << "no Wine to test with: " << missing;
        ASSERT_EQ(WineSession::Ready(), "") << "the Wine prefix could not be made";
        scripting::SetReconnectWait([](int) {});
        ASSERT_TRUE(link.Start()) << link.Output().toStdString();
    }
    // Runs after a skip too, restoring the connection, reconnect wait and link timeouts that a
    // test may have changed.
    void TearDown() override
    {
        scripting::DisconnectFromCreatures();
        scripting::SetReconnectWait({});
        scripting::SetGameLinkTimeouts({});
    }

    // Starts a game by number with kWorld and any extra options, failing with the game's output if
    // it does not start.
    void StartGame(WindowsGame& game, int number, const QStringList& extra = {})
    {
        ASSERT_TRUE(game.Start(number, kWorld, extra)) << game.Output().toStdString();
    }

    WineLinkProcess link;
};

TEST_F(WineLink, SendMacroGetsEachGamesReplyThroughTheBridge)
{
    WindowsGame creatures1;
    WindowsGame creatures2;
    StartGame(creatures1, 1);
    StartGame(creatures2, 2);
    struct Case {
        int game;
        const char* macro;
        const char* reply;
    };
    // The replies follow from kWorld: event numbers for species 2 6 1, the text of event 4, the
    // root query's answer and an empty line for sys: wtop.
    const Case cases[] = {
        {1, "inst,dde: gids spcs 2 6 1,endm", "0 4 \n"},
        {2, "inst,dde: scrp 2 6 1 4,endm", "snde bell,endm\n"},
        {2, "inst,dde: gids root,endm", "2 \n"},
        {1, "inst,sys: wtop,endm", "\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunSendMacro(c.game, c.macro);
        EXPECT_EQ(run.exitCode, 0) << c.macro << ": " << run.err;
        EXPECT_EQ(run.out, c.reply) << c.macro;
    }
    // Each game records only its own macros, in the order they were sent.
    EXPECT_EQ(creatures1.Macros(2), (Macros{"inst,dde: gids spcs 2 6 1,endm", "inst,sys: wtop,endm"}));
    EXPECT_EQ(creatures2.Macros(2), (Macros{"inst,dde: scrp 2 6 1 4,endm", "inst,dde: gids root,endm"}));
}

TEST_F(WineLink, AutoScriptBuildsARemoverFromCreatures2sLists)
{
    WindowsGame creatures2;
    StartGame(creatures2, 2);
    platform::MessageRecorder boxes;
    scripting::GameInstallations games;
    games.Creatures2Installed = true;
    document::COB cob;
    cob.SetCOBType(2);
    scripting::frmAutoScript dialog(cob, games, scripting::SendMacroToCreatures);
    dialog.show();
    ChildOf<QRadioButton>(dialog, "optSourceCreatures2")->click();
    // setCurrentIndex alone does not emit activated, so each choice emits it by hand, as a user's
    // pick would.
    for (const auto& [list, text] : {std::pair{"cboFamily", "2"}, {"cboGenus", "6"}, {"cboSpecies", "1"}}) {
        auto* box = ChildOf<QComboBox>(dialog, list);
        const int index = box->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << list << " " << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    ChildOf<QRadioButton>(dialog, "optTypeRCB")->click();
    ChildOf<QPushButton>(dialog, "cmdBuild")->click();

    EXPECT_TRUE(boxes.Empty());
    // Building queries the game from the root down to the chosen species and shows no message box.
    EXPECT_EQ(creatures2.Macros(4), (Macros{"inst,dde: gids root,endm", "inst,dde: gids fmly 2,endm",
                                            "inst,dde: gids gnus 2 6,endm", "inst,dde: gids spcs 2 6 1,endm"}));
    // The remover kills every 2 6 1 agent and removes the two scripts kWorld holds, events 0 and
    // 4, with CR LF line ends.
    EXPECT_EQ(cob.sRemoverScript(), "inst\r\nenum 2 6 1\r\nkill targ\r\nnext\r\nscrx 2 6 1 0\r\nscrx 2 6 1 4\r\nendm");
}

TEST_F(WineLink, InjectionSendsADocumentsScriptsToEitherGame)
{
    WindowsGame creatures1;
    WindowsGame creatures2;
    StartGame(creatures1, 1);
    StartGame(creatures2, 2);
    platform::MessageRecorder boxes;
    scripting::GameInstallations games;
    games.Creatures1Installed = true;

    document::COB agent;
    agent.Initialise();
    agent.SetCOBType(2);
    agent.SetSelectedAgent(agent.AddAgent());
    // CR LF inside a script becomes a comma in the macro, as the expected macros below show.
    agent.AddObjectScript("scrp 2 21 1 1\r\nwait 1");
    agent.SetsInjectionScript("new: simp 2 21 1");
    editor::InjectCOB(agent, games);

    document::COB object;
    object.Initialise();
    object.SetCOBType(1);
    object.AddInstallScript("inst\r\nnew: simp 1");
    object.AddInstallScript("inst 2");
    // The object's two install scripts go to Creatures 1; the expected macros fix their order.
    editor::InjectScripts(object, editor::ScriptList::Install, {1, 0}, 2, games);

    EXPECT_TRUE(boxes.Empty());
    // The agent's object script goes first, then its injection script and sys: wtop.
    EXPECT_EQ(creatures2.Macros(3), (Macros{"scrp 2 21 1 1,wait 1", "new: simp 2 21 1", "sys: wtop"}));
    EXPECT_EQ(creatures1.Macros(2), (Macros{"inst,new: simp 1", "inst 2"})) << "in the list's order";
}

TEST_F(WineLink, AMissingOrSilentGameEndsInTheLinksMessages)
{
    // With no game 1 running, send_macro cannot connect.
    const auto missing = RunSendMacro(1, "inst,endm");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Could not connect to Creatures 1. Make sure it's running and try this operation again."),
              std::string::npos)
        << missing.err;

    // With no game 2 running, there is no SFC2.OLE object to create.
    const auto noObject = RunSendMacro(2, "inst,endm");
    EXPECT_EQ(noObject.exitCode, 1);
    EXPECT_NE(noObject.err.find("An error occurred while trying to connect to Creatures: \r\nActiveX component "
                                "can't create object \"SFC2.OLE\": "),
              std::string::npos)
        << noObject.err;

    WindowsGame silent1;
    // A game started with --stall gives the DDE timeout message.
    StartGame(silent1, 1, {QStringLiteral("--stall")});
    const auto timedOut = RunSendMacro(1, "inst,endm");
    EXPECT_EQ(timedOut.exitCode, 1);
    EXPECT_NE(timedOut.err.find("The Creatures DDE link has timed out. Close any Creatures dialog boxes that might be "
                                "open and then click OK to retry."),
              std::string::npos)
        << timedOut.err;

    WindowsGame silent2;
    StartGame(silent2, 2, {QStringLiteral("--stall")});
    // The in-process call runs with these timeouts; it must fail with one message box and leave
    // reply as it was passed.
    scripting::SetGameLinkTimeouts({5000, 3000});
    platform::MessageRecorder boxes;
    QString reply = QStringLiteral("as passed");
    EXPECT_FALSE(scripting::SendMacroToCreatures(2, QStringLiteral("inst,endm"), reply));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "An error ocurred while sending a command to Creatures: 440: Automation "
                                        "error: the game did not answer in time.");
    EXPECT_EQ(reply, QStringLiteral("as passed"));
}

TEST_F(WineLink, APokeTheGameDoesNotAcknowledgeIsNotDelivered)
{
    struct Case {
        const char* answer;
        const char* error;
    };
    // Each answer the game gives to a poke maps to its DDE error number and text, and nothing
    // reaches standard output.
    const Case cases[] = {
        {"refuse", "[285] Foreign application won't perform DDE method or operation"},
        {"busy", "[288] Destination is busy"},
    };
    for (const auto& c : cases) {
        WindowsGame creatures1;
        // Each case gets its own game, destroyed at the end of its pass.
        StartGame(creatures1, 1, {QStringLiteral("--poke-answer"), QString::fromLatin1(c.answer)});
        const auto run = RunSendMacro(1, "inst,endm");
        EXPECT_EQ(run.exitCode, 1) << c.answer;
        EXPECT_EQ(run.out, "") << c.answer;
        EXPECT_NE(run.err.find(std::string("An unknown error occurred while sending a macro to Creatures: ") + c.error),
                  std::string::npos)
            << c.answer << ": " << run.err;
    }
}

TEST_F(WineLink, ACreatures1ReplyEndsAtItsFirstZeroByte)
{
    WindowsGame creatures1;
    // More after the zero than an answer of the link may carry.
    StartGame(creatures1, 1, {QStringLiteral("--reply-padding"), QStringLiteral("600000")});
    const auto run = RunSendMacro(1, "inst,dde: gids spcs 2 6 1,endm");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the text before the zero byte comes back, the same reply as without padding.
    EXPECT_EQ(run.out, "0 4 \n");
}

TEST_F(WineLink, ALargeCreatures2ReplyArrivesWholeOrIsRefusedAsTooLarge)
{
    // 600000 bytes fit under the link's 1048576-byte limit and 2000000 do not; events 1 and 2 of 2
    // 6 1 hold them.
    const std::string large(600000, 'a');
    const std::string tooLarge(2000000, 'b');
    WindowsGame creatures2;
    ASSERT_TRUE(creatures2.Start(2, "scrp 2 6 1 1," + large + "\nscrp 2 6 1 2," + tooLarge + "\n"))
        << creatures2.Output().toStdString();

    const auto whole = RunSendMacro(2, "inst,dde: scrp 2 6 1 1,endm");
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing 600000 characters; only the
    // size is shown.
    EXPECT_TRUE(whole.out == large + "\n") << whole.out.size() << " bytes";

    const auto refused = RunSendMacro(2, "inst,dde: scrp 2 6 1 2,endm");
    EXPECT_EQ(refused.exitCode, 1);
    // The size in the message is split between the two searches, so only its leading digits are
    // matched.
    EXPECT_NE(refused.err.find("An error ocurred while sending a command to Creatures: 440: Automation error: the "
                               "game's reply (2000"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("bytes) is too large for the game link, which carries at most 1048576 bytes."),
              std::string::npos)
        << refused.err;
}

// True when text contains at least one of the parts.
bool HasAny(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST_F(WineLink, TheLinkSaysWhichBridgeItRunsAndTheThirtyTwoBitOneRunsWhereThirtyTwoBitWineDoes)
{
    // The expected text depends on whether the kernel runs i386 programs; where it does, either
    // bridge may be chosen.
    const bool kernelRunsI386 = WineSession::KernelRunsI386();
    const std::string noI386 = "this machine's kernel cannot run 32-bit (i386) programs, so neither 32-bit Wine nor "
                               "the games can run here";
    const std::string noWine32 = "32-bit Wine is not installed (on Debian: sudo dpkg --add-architecture i386 && sudo "
                                 "apt-get update && sudo apt-get install wine32:i386)";
    const std::string said = link.Output().toStdString();
    if (kernelRunsI386)
        EXPECT_TRUE(HasAny(said, {"drovane-wine-link: the 32-bit bridge (drovane_wine_bridge32.exe) runs with wine.",
                                  "drovane-wine-link: the 64-bit bridge (drovane_wine_bridge64.exe) runs with "}))
            << said;
    else
        EXPECT_NE(said.find("drovane-wine-link: the 64-bit bridge (drovane_wine_bridge64.exe) runs with "),
                  std::string::npos)
            << said;
    // The first link is stopped so that the 32-bit one can serve the games.
    link.Stop();

    WineLinkProcess link32;
    // A failed 32-bit start must exit with 1 and give the reason: no 32-bit Wine where the kernel
    // runs i386, otherwise the kernel itself.
    if (!link32.Start(QStringLiteral("32"))) {
        const std::string output = link32.Output().toStdString();
        EXPECT_FALSE(link32.Running());
        EXPECT_EQ(link32.ExitCode(), 1);
        const std::string asked = "drovane-wine-link: DROVANE_WINE_LINK_BITS=32 asks for the 32-bit bridge, but ";
        if (kernelRunsI386)
            EXPECT_NE(output.find(asked + noWine32 + "."), std::string::npos) << output;
        else
            EXPECT_NE(output.find(asked + noI386 + "."), std::string::npos) << output;
        return;
    }
    // A running 32-bit link means the kernel runs i386; both games, started as 32-bit, must then
    // answer through it.
    ASSERT_TRUE(kernelRunsI386) << "the 32-bit link started where the kernel runs no 32-bit program:\n"
                                << link32.Output().toStdString();
    WindowsGame creatures1;
    WindowsGame creatures2;
    ASSERT_TRUE(creatures1.Start(1, kWorld, {}, 32)) << creatures1.Output().toStdString();
    ASSERT_TRUE(creatures2.Start(2, kWorld, {}, 32)) << creatures2.Output().toStdString();
    for (int game : {1, 2}) {
        const auto run = RunSendMacro(game, "inst,dde: gids spcs 2 6 1,endm");
        EXPECT_EQ(run.exitCode, 0) << game << ": " << run.err;
        EXPECT_EQ(run.out, "0 4 \n") << game;
    }
}

ProgramRun Reg(const QStringList& arguments)
{
    return RunWine(QStringList{QStringLiteral("reg")} + arguments);
}

TEST_F(WineLink, TheStandInNeverTakesAnotherProgramsRegistrationAndLeavesNoneBehind)
{
    // The keys of a registration like the game's: the ProgID, its CLSID subkey and the class's
    // LocalServer32 entry.
    const QString gameClass = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    const QString progId = QStringLiteral("HKCR\\SFC2.OLE");
    const QString progIdClass = progId + QStringLiteral("\\CLSID");
    const QString classKey = QStringLiteral("HKCR\\CLSID\\") + gameClass;
    const QString server = QStringLiteral("C:\\Creatures 2\\Creatures2.exe");
    const auto add = [](const QString& key, const QString& text) {
        const QStringList arguments{QStringLiteral("add"), key, QStringLiteral("/ve"), QStringLiteral("/d"), text,
                                    QStringLiteral("/f")};
        return Reg(arguments).exitCode;
    };
    // Another program's registration, whole or not: the stand-in did not write it.
    struct Case {
        const char* what;
        bool namesTheClass;
        bool classIsThere;
        const char* refusal;
    };
    // Three ways another program may hold SFC2.OLE; the refusal names the class whenever the
    // ProgID names one, even if the class has no key.
    const Case cases[] = {
        {"a whole registration", true, true,
         "Another program has registered \"SFC2.OLE\" in this prefix as the class "
         "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}; the stand-in does not take its place."},
        {"a class that has no key", true, false,
         "Another program has registered \"SFC2.OLE\" in this prefix as the class "
         "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}; the stand-in does not take its place."},
        {"no class at all", false, false,
         "Another program has registered \"SFC2.OLE\" in this prefix; the stand-in does not take its place."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(add(progId, QStringLiteral("Creatures 2 Game")), 0);
        if (c.namesTheClass) {
            ASSERT_EQ(add(progIdClass, gameClass), 0);
        }
        if (c.classIsThere) {
            ASSERT_EQ(add(classKey + QStringLiteral("\\LocalServer32"), server), 0);
        }
        {
            WindowsGame standin;
            EXPECT_FALSE(standin.Start(2, kWorld));
            EXPECT_NE(standin.Output().toStdString().find(c.refusal), std::string::npos)
                << standin.Output().toStdString();
        }
        const auto left = Reg({QStringLiteral("query"), progId, QStringLiteral("/s")}).out;
        EXPECT_NE(left.find("Creatures 2 Game"), std::string::npos) << "the game's registration stays: " << left;
        if (c.namesTheClass) {
            EXPECT_NE(left.find(gameClass.toStdString()), std::string::npos) << left;
        }
        // Both keys are removed so each case starts empty; exit codes are unchecked because the
        // class key exists in one case only.
        Reg({QStringLiteral("delete"), progId, QStringLiteral("/f")});
        Reg({QStringLiteral("delete"), classKey, QStringLiteral("/f")});
    }

    // With no other registration the game registers SFC2.OLE itself and removes it when stopped.
    WindowsGame standin;
    StartGame(standin, 2);
    EXPECT_EQ(Reg({QStringLiteral("query"), progIdClass, QStringLiteral("/ve")}).exitCode, 0);
    standin.Stop();
    EXPECT_NE(Reg({QStringLiteral("query"), progId}).exitCode, 0) << "the stand-in's own registration goes with it";
}

TEST_F(WineLink, AfterTheGameCrashedTheConnectSaysWhatToDo)
{
    // The game's class is the same every run, as Creatures 2's is.
    const QStringList gamesClass{QStringLiteral("--class"), QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}")};
    // The kill leaves the class offered with no game behind it, so the next game with the same
    // class is refused.
    WindowsGame crashed;
    StartGame(crashed, 2, gamesClass);
    crashed.Kill();
    WindowsGame again;
    StartGame(again, 2, gamesClass);
    const auto refused = RunSendMacro(2, "inst,endm");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("(0x800706BA). The game that offered it has probably ended without withdrawing it "
                               "(after a crash): close the game, end the prefix's rpcss.exe (taskkill /f /im rpcss.exe, "
                               "run by Wine's 64-bit loader wine64 in a 64-bit prefix), then start the game again."),
              std::string::npos)
        << refused.err;

    // Ending rpcss.exe clears the stale offer, as the message advises, and a fresh game with the
    // same class answers again.
    again.Stop();
    ASSERT_EQ(RunWine({QStringLiteral("taskkill"), QStringLiteral("/f"), QStringLiteral("/im"),
                       QStringLiteral("rpcss.exe")}).exitCode, 0);
    WindowsGame afterwards;
    StartGame(afterwards, 2, gamesClass);
    const auto sent = RunSendMacro(2, "inst,dde: gids root,endm");
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.out, "2 \n");
}

TEST_F(WineLink, TheGamesWindowsAreSeenWhileTheGamesRun)
{
    // With no game running, no title appears within two seconds.
    EXPECT_EQ(winetest::WaitForGameWindowTitles({}, 2000), Macros{});
    WindowsGame creatures2;
    StartGame(creatures2, 2);
    EXPECT_EQ(winetest::WaitForGameWindowTitles({"Creatures 2"}, kWindowWaitMs), Macros{"Creatures 2"});
    {
        WindowsGame creatures1;
        StartGame(creatures1, 1);
        EXPECT_EQ(winetest::WaitForGameWindowTitles({"Creatures 2", "Creatures"}, kWindowWaitMs),
                  (Macros{"Creatures 2", "Creatures"}));
        creatures1.Stop();
        EXPECT_EQ(winetest::WaitForGameWindowTitles({"Creatures 2"}, kWindowWaitMs), Macros{"Creatures 2"});
    }
    // The editor's watch keeps the Creatures 2 object while the window is there.
    QString reply;
    // A macro makes the editor hold the Creatures 2 object; CheckCreatures2Running drops it only
    // after the window is gone.
    ASSERT_TRUE(scripting::SendMacroToCreatures(2, QStringLiteral("inst,endm"), reply));
    scripting::CheckCreatures2Running();
    EXPECT_TRUE(scripting::Creatures2ObjectHeld());
    creatures2.Stop();
    EXPECT_EQ(winetest::WaitForGameWindowTitles({}, kWindowWaitMs), Macros{}) << creatures2.Output().toStdString();
    scripting::CheckCreatures2Running();
    EXPECT_FALSE(scripting::Creatures2ObjectHeld());

    // With the link stopped, a running game's window is no longer reported.
    link.Stop();
    StartGame(creatures2, 2);
    EXPECT_EQ(winetest::WaitForGameWindowTitles({}, 2000), Macros{}) << "only the running link publishes";
}

} // namespace
