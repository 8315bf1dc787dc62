/*
 * Drives SendMacroToCreatures against a StandinGameProcess started with --game 1 or 2 and options
 * that load a world file, stall, or report an error. Each test checks the reply and the boxes the
 * fixture recorded, with their texts, icons, buttons and cursor. It also checks the waits noted in
 * place of the one-second reconnect wait, and the macros the game logged, which show how often a
 * script actually ran. LinkedGame and Creatures2ObjectHeld show what a connect leaves behind.
 */
#include "game_link_fixture.h"

#include <QElapsedTimer>

namespace gamelinktest {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using scripting::SendMacroToCreatures;
using testsupport::StandinGameProcess;

// Text of the box shown when the game does not answer within the fixture's time-out; OK retries
// and Cancel gives up.
const char kTimedOut[] = "The Creatures DDE link has timed out. Close any Creatures dialog boxes that might be "
                         "open and then click OK to retry.";

// Two scripts, 2 6 1 0 and 2 6 1 4, one per line, which the dde macros below ask for by number.
constexpr char kWorld[] = "scrp 2 6 1 0,wait 10,endm\nscrp 2 6 1 4,snde bell,endm\n";

// Builds the game's arguments: --game and its number, followed by any extra options.
QStringList Game(int game, QStringList more = {})
{
    return QStringList{QStringLiteral("--game"), QString::number(game)} + more;
}

TEST_F(GameLinkTest, Creatures1RoundTripPokesOnceAndReadsTheReply)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start(Game(1, {Q("--world"), testsupport::WriteWorldFile("world.txt", kWorld)})));
    QString reply = Q("old");
    // reply starts as old to show it gets overwritten; the expected text is the body of script 2 6
    // 1 4 in kWorld.
    EXPECT_TRUE(SendMacroToCreatures(1, Q("inst,dde: scrp 2 6 1 4,endm"), reply));
    EXPECT_EQ(reply, Q("snde bell,endm")) << "the trailing NUL of the game's text is dropped";
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(scripting::LinkedGame(), 1);
    EXPECT_FALSE(scripting::Creatures2ObjectHeld());
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"inst,dde: scrp 2 6 1 4,endm"}));
}

TEST_F(GameLinkTest, Creatures2RoundTripKeepsTheObjectAndTheBlankEndedReply)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start(Game(2, {Q("--world"), testsupport::WriteWorldFile("world.txt", kWorld)})));
    QString reply;
    EXPECT_TRUE(SendMacroToCreatures(2, Q("inst,dde: gids spcs 2 6 1,endm"), reply));
    // The numbers 0 and 4 of the two scripts in kWorld under 2 6 1, with the trailing blank kept.
    EXPECT_EQ(reply, Q("0 4 "));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(scripting::LinkedGame(), 2);
    // Game 2 keeps its object after the send, where game 1 above does not.
    EXPECT_TRUE(scripting::Creatures2ObjectHeld());
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"inst,dde: gids spcs 2 6 1,endm"}));
}

TEST_F(GameLinkTest, WindowsTextSurvivesTheLinkBothWays)
{
    StandinGameProcess game;
    // The world file holds the byte E9, é in Windows-1252, so the reply must turn it into U+00E9,
    // and the logged macro must show the sent é as E9.
    ASSERT_TRUE(game.Start(Game(2, {Q("--world"), testsupport::WriteWorldFile("world.txt",
                                                                               "scrp 2 6 1 0,outs \"caf\xE9\",endm\n")})));
    QString reply;
    EXPECT_TRUE(SendMacroToCreatures(2, Q("inst,dde: scrp 2 6 1 0,endm,* \u00e9t\u00e9"), reply));
    EXPECT_EQ(reply, Q("outs \"caf\u00e9\",endm"));
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"inst,dde: scrp 2 6 1 0,endm,* \xE9t\xE9"}));
}

// A character without its Windows-1252 byte would reach the game as "?": the
// script is refused, naming the character, and neither game hears of it.
TEST_F(GameLinkTest, AScriptWithACharacterTheGamesCannotReadIsRefusedUnsent)
{
    for (int gameNumber : {1, 2}) {
        SCOPED_TRACE(gameNumber);
        StandinGameProcess game;
        ASSERT_TRUE(game.Start(Game(gameNumber)));
        QString reply;
        // A first send makes the link, so the counts below show that the refused script changed
        // nothing.
        ASSERT_TRUE(SendMacroToCreatures(gameNumber, Q("sys: wtop"), reply));
        const std::size_t waits = Waits().size();
        const std::size_t boxes = Boxes().size();
        reply = Q("as passed");
        EXPECT_FALSE(SendMacroToCreatures(gameNumber, Q("inst,sndf \u2603,endm"), reply));
        EXPECT_EQ(reply, Q("as passed"));
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().back().request.text, "The character \"\u2603\" (U+2603) cannot be stored: the games' "
                                               "files hold only Western European (Windows-1252) characters.");
        EXPECT_EQ(Boxes().back().request.title, "Zephyd");
        EXPECT_EQ(Waits().size(), waits) << "the link is left as it was";
        // Game 2 still holds the object from the first send, since the refusal leaves the link
        // alone.
        EXPECT_EQ(scripting::Creatures2ObjectHeld(), gameNumber == 2);
        EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"sys: wtop"}));
        // Ends the link before the game stops, so the next round starts unlinked.
        scripting::DisconnectFromCreatures();
        game.Stop();
    }
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(GameLinkTest, NoGameRunningShowsEachGamesMessageOnceWithTheHourglass)
{
    struct Case {
        int game;
        const char* text;
        MessageIcon icon;
    };
    // The two games fail to connect with different texts and icons, and game 2's text holds a
    // CRLF.
    const Case cases[] = {
        {1, "Could not connect to Creatures 1. Make sure it's running and try this operation again.",
         MessageIcon::Exclamation},
        {2, "An error occurred while trying to connect to Creatures: \r\nCan't create object \"SFC2.OLE\": no game "
            "is serving it.",
         MessageIcon::Critical},
    };
    for (const auto& c : cases) {
        const std::size_t before = Boxes().size();
        QString reply = Q("as passed");
        EXPECT_FALSE(SendMacroToCreatures(c.game, Q("sys: wtop"), reply)) << c.game;
        EXPECT_EQ(reply, Q("as passed"));
        ASSERT_EQ(Boxes().size(), before + 1) << c.game;
        const auto& box = Boxes().back();
        EXPECT_EQ(box.request.text, c.text);
        EXPECT_EQ(box.request.title, "Zephyd");
        EXPECT_EQ(box.request.icon, c.icon);
        EXPECT_EQ(box.request.buttons, MessageButtons::OK);
        EXPECT_EQ(box.cursor, Qt::WaitCursor) << "the box appears while the hourglass is shown";
        EXPECT_FALSE(scripting::Creatures2ObjectHeld());
    }
    EXPECT_EQ(scripting::LinkedGame(), 0) << "only a connect that succeeded sets the linked game";
}

TEST_F(GameLinkTest, TimeOutAnsweredOkGoesOnAndTheLateAnswerIsStored)
{
    // The game stalls past the poke's time-out, as when a dialog box is open in it.
    StandinGameProcess game;
    // A 600 ms stall exceeds the 400 ms time-out, so at least one time-out box appears before the
    // answer arrives; answers left in the queue are dropped with the fixture.
    ASSERT_TRUE(game.Start(Game(1, {Q("--stall-ms"), Q("600"), Q("--world"),
                                    testsupport::WriteWorldFile("world.txt", kWorld)})));
    // More OKs than the one the timing needs, for a slow machine.
    for (int i = 0; i < 4; ++i)
        AnswerNextBox(MessageAnswer::OK);
    QString reply;
    EXPECT_TRUE(SendMacroToCreatures(1, Q("inst,dde: scrp 2 6 1 0,endm"), reply));
    // The reply is the body of script 2 6 1 0, so the late answer was taken.
    EXPECT_EQ(reply, Q("wait 10,endm"));
    ASSERT_GE(Boxes().size(), 1u);
    for (const auto& box : Boxes()) {
        EXPECT_EQ(box.request.text, kTimedOut);
        EXPECT_EQ(box.request.icon, MessageIcon::Critical);
        EXPECT_EQ(box.request.buttons, MessageButtons::OKCancel);
        EXPECT_EQ(box.cursor, Qt::WaitCursor);
    }
}

TEST_F(GameLinkTest, AFailedRequestIsAskedAgainWithoutRunningTheScriptTwice)
{
    // Long enough for the poke and the first request to time out.
    StandinGameProcess game;
    ASSERT_TRUE(game.Start(Game(1, {Q("--stall-ms"), Q("1100"), Q("--world"),
                                    testsupport::WriteWorldFile("world.txt", kWorld)})));
    for (int i = 0; i < 6; ++i)
        AnswerNextBox(MessageAnswer::OK);
    QString reply;
    EXPECT_TRUE(SendMacroToCreatures(1, Q("inst,dde: scrp 2 6 1 4,endm"), reply));
    EXPECT_EQ(reply, Q("snde bell,endm"));
    EXPECT_GE(Boxes().size(), 2u);
    for (const auto& text : TextsOf(Boxes()))
        EXPECT_EQ(text, kTimedOut);
    // Only one macro is logged: the retries repeat the request, not the poke that runs the script.
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"inst,dde: scrp 2 6 1 4,endm"}));
}

TEST_F(GameLinkTest, TimeOutAnsweredCancelFails)
{
    struct Case {
        const char* name;
        std::vector<MessageAnswer> answers;
        const char* reply; // what the reply holds afterwards
    };
    // Cancel at the poke leaves the reply as passed; Cancel after a request
    // leaves what the request left, the script itself when none succeeded.
    const Case cases[] = {
        {"cancel at the poke", {MessageAnswer::Cancel}, "as passed"},
        {"cancel at the request", {MessageAnswer::OK, MessageAnswer::Cancel}, "sys: wtop"},
    };
    for (const auto& c : cases) {
        StandinGameProcess game;
        // --stall keeps the game from answering, so every step times out.
        ASSERT_TRUE(game.Start(Game(1, {Q("--stall")})));
        const std::size_t before = Boxes().size();
        for (const auto answer : c.answers)
            AnswerNextBox(answer);
        QString reply = Q("as passed");
        EXPECT_FALSE(SendMacroToCreatures(1, Q("sys: wtop"), reply)) << c.name;
        EXPECT_EQ(reply, Q(c.reply)) << c.name;
        // One box per queued answer, the last of them Cancel, which ends the send.
        EXPECT_EQ(Boxes().size() - before, c.answers.size()) << c.name;
        EXPECT_EQ(Boxes().back().request.text, kTimedOut) << c.name;
        EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"sys: wtop"})) << c.name;
    }
}

TEST_F(GameLinkTest, AnErrorFromTheGameIsReportedWithItsNumber)
{
    struct Case {
        int game;
        const char* text;
        MessageIcon icon;
    };
    // Game 1 reports error 285 with a critical icon and game 2 error 1000 with none; the texts
    // must match what the link writes word for word.
    const Case cases[] = {
        {1, "An unknown error occurred while sending a macro to Creatures: [285] The game refused the macro.",
         MessageIcon::Critical},
        {2, "An error ocurred while sending a command to Creatures: 1000: The game refused the command.",
         MessageIcon::None},
    };
    for (const auto& c : cases) {
        StandinGameProcess game;
        ASSERT_TRUE(game.Start(Game(c.game, {Q("--error")})));
        const std::size_t before = Boxes().size();
        QString reply = Q("as passed");
        EXPECT_FALSE(SendMacroToCreatures(c.game, Q("sys: wtop"), reply)) << c.game;
        EXPECT_EQ(reply, Q("as passed")) << c.game;
        ASSERT_EQ(Boxes().size(), before + 1) << c.game;
        EXPECT_EQ(Boxes().back().request.text, c.text);
        EXPECT_EQ(Boxes().back().request.icon, c.icon);
        EXPECT_EQ(Boxes().back().request.buttons, MessageButtons::OK);
        EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"sys: wtop"}));
    }
}

TEST_F(GameLinkTest, FireCommandWaitsOnlySoLongAndReportsAFailedCommand)
{
    StandinGameProcess game;
    // Game 2 shows a single box, code 440 with no icon, and no retry box follows.
    ASSERT_TRUE(game.Start(Game(2, {Q("--stall")})));
    QString reply = Q("as passed");
    EXPECT_FALSE(SendMacroToCreatures(2, Q("sys: wtop"), reply));
    EXPECT_EQ(reply, Q("as passed"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].request.text,
              "An error ocurred while sending a command to Creatures: 440: Automation error: the game did not answer "
              "in time.");
    EXPECT_EQ(Boxes()[0].request.icon, MessageIcon::None);
}

TEST_F(GameLinkTest, EverySendWaitsAndConnectsAfresh)
{
    for (int gameNumber : {1, 2}) {
        // Counting waits from here lets each game's round check only its own two.
        const std::size_t waitsBefore = Waits().size();
        StandinGameProcess first;
        ASSERT_TRUE(first.Start(Game(gameNumber)));
        QString reply;
        EXPECT_TRUE(SendMacroToCreatures(gameNumber, Q("sys: wtop"), reply)) << gameNumber;
        // The first game is gone before the second send.
        first.Stop();

        // A link kept from the first send would lead to the game that has gone.
        StandinGameProcess second;
        ASSERT_TRUE(second.Start(Game(gameNumber)));
        EXPECT_TRUE(SendMacroToCreatures(gameNumber, Q("sys: wtop"), reply)) << gameNumber;
        EXPECT_EQ(second.LoggedMacros(), (std::vector<std::string>{"sys: wtop"}));
        // Each send noted one 1000 ms wait before connecting; the cast gives the iterator offset a
        // signed type.
        EXPECT_EQ(std::vector<int>(Waits().begin() + static_cast<long>(waitsBefore), Waits().end()),
                  (std::vector<int>{1000, 1000}));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GameLinkTest, AnotherGameNumberWaitsAndSendsNothing)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start(Game(1)));
    QString reply = Q("as passed");
    // Game 3 is neither 1 nor 2: the send succeeds after its wait, sets LinkedGame to 3, and
    // leaves both reply and the game untouched.
    EXPECT_TRUE(SendMacroToCreatures(3, Q("sys: wtop"), reply));
    EXPECT_EQ(reply, Q("as passed"));
    EXPECT_EQ(Waits(), (std::vector<int>{1000}));
    EXPECT_EQ(scripting::LinkedGame(), 3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(game.LoggedMacros().empty());
}

TEST_F(GameLinkTest, TheRealWaitLastsOneSecond)
{
    // An empty function puts back the real wait, which the fixture had replaced.
    scripting::SetReconnectWait({});
    QElapsedTimer timer;
    timer.start();
    QString reply;
    // Game 0 sends nothing, so the time measured is the wait alone.
    EXPECT_TRUE(SendMacroToCreatures(0, Q("sys: wtop"), reply));
    EXPECT_GE(timer.elapsed(), 1000);
}

TEST_F(GameLinkTest, DisconnectWithNoLinkIsQuiet)
{
    // A second disconnect with nothing linked must stay silent too.
    scripting::DisconnectFromCreatures();
    scripting::DisconnectFromCreatures();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(scripting::Creatures2ObjectHeld());
    EXPECT_EQ(scripting::LinkedGame(), 0);
}

TEST_F(GameLinkTest, DisconnectReleasesTheObjectButKeepsTheLinkedGame)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start(Game(2)));
    QString reply;
    ASSERT_TRUE(SendMacroToCreatures(2, Q("sys: wtop"), reply));
    // Releases game 2's object while LinkedGame still reports 2.
    scripting::DisconnectFromCreatures();
    EXPECT_FALSE(scripting::Creatures2ObjectHeld());
    EXPECT_EQ(scripting::LinkedGame(), 2);
}

} // namespace
} // namespace gamelinktest
