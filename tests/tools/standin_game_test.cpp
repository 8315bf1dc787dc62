#include "standin_game_process.h"

#include "platform/qt/game_automation_object.h"
#include "platform/qt/game_dde_conversation.h"
#include "platform/qt/game_frame.h"
#include "platform/qt/game_link_folder.h"
#include "platform/qt/game_windows.h"

#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::StandinGameProcess;

// Callers compare the whole list in order, so a test expects the game started most recently to
// come first.
std::vector<std::string> WindowTitles()
{
    std::vector<std::string> titles;
    platform::EnumWindows(
        [&](const platform::WindowHandle& window, long) {
            titles.push_back(platform::GetWindowTextA(window, 256));
            return true;
        },
        0);
    return titles;
}

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// Opens a fresh automation object and fires a harmless macro. Call gives back a value that is true
// only when an error was raised, so negating it means the game answered within two seconds. The
// limit tests use this to show that the game still serves a new client after dropping a bad one.
bool GameAnswersAMacro()
{
    platform::AutomationError error;
    auto object = platform::AutomationObject::Create("SFC2.OLE", error);
    if (!object)
        return false;
    std::vector<platform::AutomationValue> arguments{qint16{1}, Q("sys: wtop"), Q("")};
    return !object->Call("FireCommand", arguments, 2000);
}

// Produces the same FireCommand call the automation object makes: short 1, the macro, and an empty
// string for the answer. Dereferencing the result assumes the encoder accepts these fields.
std::string FireCommandFrame(const std::string& macro)
{
    return *platform::EncodeGameFrame({"7", "call", "FireCommand", "I2", "1", "BSTR", macro, "BSTR", ""});
}

// A peer of the Creatures 2 endpoint that sends what it is told and reads only when asked.
class RawPeer {
public:
    // The capped read buffer stops this process from draining the socket. Answers therefore back
    // up on the game's side, as they would for a peer that never reads.
    bool Connect()
    {
        socket_.setReadBufferSize(64 * 1024);
        const std::string path = platform::GameLinkPath(platform::GameLinkFolderPath(), "SFC2.OLE");
        socket_.connectToServer(QString::fromStdString(path));
        return socket_.waitForConnected(2000);
    }
    void Send(const std::string& bytes)
    {
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // A game that has stopped reading makes waitForBytesWritten time out after two seconds, so
        // Send returns rather than hanging.
        while (socket_.bytesToWrite() > 0 && socket_.waitForBytesWritten(2000)) {
        }
    }
    // Reads everything that comes; the byte count once the game has hung up, else nothing.
    std::optional<qint64> ReadUntilHungUp()
    {
        // A read buffer size of zero lifts the cap, so everything held back can flow in now. If
        // the game is still connected after two silent seconds, it is holding the peer and the
        // result is empty.
        socket_.setReadBufferSize(0);
        qint64 received = socket_.readAll().size();
        while (socket_.state() == QLocalSocket::ConnectedState && socket_.waitForReadyRead(2000))
            received += socket_.readAll().size();
        if (socket_.state() == QLocalSocket::ConnectedState)
            return std::nullopt;
        return received + socket_.readAll().size();
    }
    bool HungUpWithin(int milliseconds)
    {
        // The state is checked first so that a hang-up which already happened counts.
        return socket_.state() != QLocalSocket::ConnectedState || socket_.waitForDisconnected(milliseconds);
    }

private:
    QLocalSocket socket_;
};

TEST(StandinGameLimits, APeerThatNeverReadsIsDroppedAndTheNextIsServed)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("2")}));
    RawPeer peer;
    ASSERT_TRUE(peer.Connect());
    // Every answer repeats its macro: 20 answers of half a megabyte each, none of them read.
    const std::string request = FireCommandFrame(std::string(512 * 1024, 'm'));
    // Writes may stall once the game stops reading, but Send gives up on each write after its own
    // wait, so the loop still ends.
    for (int sent = 0; sent < 20; ++sent)
        peer.Send(request);

    const auto received = peer.ReadUntilHungUp();
    ASSERT_TRUE(received.has_value()) << "the game still holds answers for a peer that never reads";
    // Twenty answers of about 512 KiB each come to roughly 10 MiB. Getting under 6 MiB before the
    // hang-up shows that the game cut the peer off early.
    EXPECT_LT(*received, 6 * 1024 * 1024) << "far less than the 10 MB it was owed";
    EXPECT_TRUE(GameAnswersAMacro()) << game.Output().toStdString();
}

TEST(StandinGameLimits, AHalfFrameIsDroppedAfterTheTimeOut)
{
    StandinGameProcess game;
    // A 200 ms frame time-out keeps the test short. The five-second hang-up wait below leaves
    // plenty of margin.
    ASSERT_TRUE(game.Start({Q("--game"), Q("2"), Q("--frame-timeout-ms"), Q("200")}));
    RawPeer peer;
    ASSERT_TRUE(peer.Connect());
    const std::string request = FireCommandFrame("sys: wtop");
    peer.Send(request.substr(0, request.size() / 2));
    EXPECT_TRUE(peer.HungUpWithin(5000));
    EXPECT_TRUE(GameAnswersAMacro());
    // Only the whole macro is logged, so the half frame was never read as a macro.
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"sys: wtop"}));
}

TEST(StandinGameLimits, AHugeMacroIsLoggedCutButAnsweredWhole)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("2")}));
    platform::AutomationError error;
    auto object = platform::AutomationObject::Create("SFC2.OLE", error);
    ASSERT_TRUE(object) << error.description;
    // The prefix "sys: wtop " is 10 bytes, so the macro is 200010 bytes. The log keeps its first
    // 4096 bytes and adds a note giving the full size.
    const std::string macro = "sys: wtop " + std::string(200000, 'x');
    std::vector<platform::AutomationValue> arguments{qint16{1}, QString::fromStdString(macro), Q("")};
    EXPECT_FALSE(object->Call("FireCommand", arguments, 5000));
    // The string argument comes back at its full 200010 bytes, so the answer was not cut the way
    // the log was.
    EXPECT_EQ(std::get<QString>(arguments[1]).size(), static_cast<qsizetype>(macro.size()));

    EXPECT_EQ(game.LoggedMacros(),
              (std::vector<std::string>{macro.substr(0, 4096) + " [cut: 200010 bytes in all]"}));
}

TEST(StandinGame, PublishesItsWindowWhileItRunsAndTidiesUpWhenEnded)
{
    StandinGameProcess creatures1;
    StandinGameProcess creatures2;
    ASSERT_TRUE(creatures1.Start({Q("--game"), Q("1")})) << creatures1.Output().toStdString();
    ASSERT_TRUE(creatures2.Start({Q("--game"), Q("2")})) << creatures2.Output().toStdString();
    // Each game publishes a window under its own title.
    EXPECT_EQ(WindowTitles(), (std::vector<std::string>{"Creatures 2", "Creatures"}));

    creatures2.Stop();
    EXPECT_EQ(WindowTitles(), (std::vector<std::string>{"Creatures"}));
    // Stopping the game removes its link file as well as its window, while the other game's window
    // stays.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(platform::GameLinkFolderPath()) + Q("/SFC2.OLE")));
}

TEST(StandinGame, AGameKilledOutrightLeavesNoWindowAndMakesWayForTheNext)
{
    StandinGameProcess first;
    ASSERT_TRUE(first.Start({Q("--game"), Q("2")}));
    first.Kill();
    // Kill leaves the socket and window file behind, yet no title is listed. Enumeration therefore
    // skips windows of processes that are gone, and the second start can serve over the leftovers.
    EXPECT_TRUE(WindowTitles().empty()) << "the window of a dead game does not count";

    StandinGameProcess second;
    ASSERT_TRUE(second.Start({Q("--game"), Q("2")})) << second.Output().toStdString();
    EXPECT_EQ(WindowTitles(), (std::vector<std::string>{"Creatures 2"}));
}

TEST(StandinGame, RefusesToServeWhereAnotherGameServes)
{
    StandinGameProcess first;
    ASSERT_TRUE(first.Start({Q("--game"), Q("1")}));
    StandinGameProcess second;
    EXPECT_FALSE(second.Start({Q("--game"), Q("1")}));
    // Exit code 1 marks a game that is already served, as opposed to code 2 for a damaged world
    // below.
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_TRUE(second.Output().contains(Q("Another game already serves"))) << second.Output().toStdString();
}

TEST(StandinGame, RefusesADamagedWorldFile)
{
    const QString world = testsupport::WriteWorldFile("world.txt", "scrp 2 6 1 0,endm\nscrp 2 6,endm\n");
    StandinGameProcess game;
    EXPECT_FALSE(game.Start({Q("--world"), world}));
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_TRUE(game.Output().contains(Q("is damaged: line 2:"))) << game.Output().toStdString();
}

TEST(StandinGame, Creatures1AnswersRequestsAndRefusesUnknownItems)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("1")}));
    platform::DdeConversation conversation(2000);
    // Initiate, like Request, returns false on success.
    ASSERT_FALSE(conversation.Initiate("Vivarium", "Macro"));

    QString text = Q("untouched");
    EXPECT_FALSE(conversation.Request("Macro", text)) << "before any poke the item is empty";
    EXPECT_EQ(text, QString());

    // Only the Macro item takes pokes; a poke to any other item is refused and never reaches the
    // log.
    const auto refused = conversation.Poke("Weather", Q("sys: wtop"));
    EXPECT_EQ(refused.failure, platform::DdeFailure::Other);
    EXPECT_EQ(refused.number, platform::kDdeErrorRefused);
    EXPECT_TRUE(game.LoggedMacros().empty());

    platform::DdeConversation otherTopic(2000);
    EXPECT_EQ(otherTopic.Initiate("Vivarium", "Weather").number, platform::kDdeErrorNoApplication);
}

TEST(StandinGame, Creatures2RaisesErrorsForCallsItCannotTake)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("2")}));
    platform::AutomationError error;
    auto object = platform::AutomationObject::Create("SFC2.OLE", error);
    ASSERT_TRUE(object) << error.description;

    struct Case {
        const char* method;
        std::vector<platform::AutomationValue> arguments;
        int number;
    };
    // The cases are a missing answer argument, a string where the short belongs, and a method the
    // game lacks; each is expected to raise its own number.
    const Case cases[] = {
        {"FireCommand", {qint16{1}, Q("sys: wtop")}, 450},
        {"FireCommand", {Q("1"), Q("sys: wtop"), Q("")}, 13},
        {"Quit", {}, 438},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        const auto raised = object->Call(c.method, arguments, 2000);
        EXPECT_TRUE(raised) << c.method;
        EXPECT_EQ(raised.number, c.number) << c.method;
    }
    EXPECT_TRUE(game.LoggedMacros().empty());

    // "old" in the answer argument must be replaced by the game's answer, which is empty for a
    // macro that is not a query.
    std::vector<platform::AutomationValue> arguments{qint16{1}, Q("sys: wtop"), Q("old")};
    EXPECT_FALSE(object->Call("firecommand", arguments, 2000)) << "method names compare without regard to case";
    EXPECT_EQ(std::get<QString>(arguments[2]), QString());
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"sys: wtop"}));
}

// As in the game, the event scripts that Inject sends join the stand-in's
// world and a remover's "scrx" takes them out, so that AutoScript after
// Inject finds the agent's own scripts.
TEST(StandinGame, InjectedEventScriptsJoinTheWorldAndRemoversTakeThemOut)
{
    const QString world = testsupport::WriteWorldFile("world.txt", "scrp 2 6 1 0,wait 10,endm\n");
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("2"), Q("--world"), world}));
    platform::AutomationError error;
    auto object = platform::AutomationObject::Create("SFC2.OLE", error);
    ASSERT_TRUE(object) << error.description;
    // The answer comes back in the third argument, so the lambda returns it for comparison.
    const auto fire = [&object](const char* macro) {
        std::vector<platform::AutomationValue> arguments{qint16{1}, Q(macro), Q("")};
        EXPECT_FALSE(object->Call("FireCommand", arguments, 2000)) << macro;
        return std::get<QString>(arguments[2]).toStdString();
    };
    for (const char* injected : {"scrp 2 21 1 1,sndc snd1", "scrp 2 21 1 2", "inst,new: simp snd1", "sys: wtop"})
        fire(injected);
    // Every class lives in family 2, whether from the world file (genus 6) or injected (genus 21),
    // so the root lists only 2.
    EXPECT_EQ(fire("inst,dde: gids root,endm"), "2 ");
    EXPECT_EQ(fire("inst,dde: gids fmly 2,endm"), "6 21 ");
    EXPECT_EQ(fire("inst,dde: gids spcs 2 21 1,endm"), "1 2 ");
    // The stored body gains the "endm" that the injected macro left out.
    EXPECT_EQ(fire("inst,dde: scrp 2 21 1 1,endm"), "sndc snd1,endm");

    fire("inst,enum 2 21 1,kill targ,next,scrx 2 21 1 1,scrx 2 21 1 2,endm");
    // Genus 21 goes once both of its scripts are removed; genus 6, from the world file, stays.
    EXPECT_EQ(fire("inst,dde: gids fmly 2,endm"), "6 ");
    EXPECT_EQ(fire("inst,dde: gids spcs 2 21 1,endm"), "");
}

} // namespace
