/*
 * Tests the watch that decides whether the game link keeps its held object while a window titled
 * with the words "Creatures 2" exists. TestWindow publishes a window of this process into the game
 * link folder, so the watch sees it like any other desktop window. FindCreatures2WindowProc is
 * called once per window and returns false, to stop the search, when the title holds the words; it
 * also sets the flag read by Creatures2WindowFound. CheckCreatures2Running releases the object
 * once no window matches, and does nothing while no object is held.
 */
#include "game_link_fixture.h"

#include "platform/qt/game_link_folder.h"
#include "platform/qt/game_windows.h"

namespace gamelinktest {
namespace {

using scripting::CheckCreatures2Running;
using scripting::Creatures2ObjectHeld;
using testsupport::StandinGameProcess;

class GameLinkWatch : public GameLinkTest {};

// A window of this test's own process, as another program on the desktop.
class TestWindow {
public:
    // Failures are EXPECTs, not ASSERTs, so a case with an unpublished window still runs and fails
    // later at its own check.
    explicit TestWindow(const std::string& title)
    {
        std::string folder;
        std::string error;
        EXPECT_TRUE(platform::OpenGameLinkFolder(folder, error)) << error;
        EXPECT_TRUE(publication_.Publish(folder, "test-window", title, error)) << error;
    }
    platform::WindowHandle Handle() const { return {publication_.File()}; }

private:
    // The window stays visible only while this object lives; the second test scopes one window in
    // a block so that it disappears before the next check.
    platform::GameWindowPublication publication_;
};

TEST_F(GameLinkWatch, TheWatchLooksForCreatures2InAnyCase)
{
    struct Case {
        std::string title;
        bool found;
    };
    // The match ignores case but needs the single blank. For the long titles, "Creatures 2" has 11
    // characters: 244 + 11 = 255 fits the title buffer, while 245 + 11 = 256 cuts off the last
    // character.
    const Case cases[] = {
        {"Creatures 2", true},
        {"CREATURES 2", true},
        {"my creatures 2 notes", true},
        {"Creatures 2 - Albia", true},
        {"Creatures2", false},
        {"Creatures  2", false},
        {"Creatures", false},
        {"", false},
        {std::string(244, 'x') + "Creatures 2", true},   // the words end at character 255
        {std::string(245, 'x') + "Creatures 2", false},  // past what the title buffer holds
    };
    for (const auto& c : cases) {
        TestWindow window(c.title);
        // The return value means "go on enumerating", so a match gives false; 0 is the unused
        // callback argument.
        const bool goOn = scripting::FindCreatures2WindowProc(window.Handle(), 0);
        EXPECT_EQ(goOn, !c.found) << c.title;
        // A miss does not clear the flag, so it stays set from an earlier match and is only worth
        // checking on a match.
        if (c.found) {
            EXPECT_TRUE(scripting::Creatures2WindowFound()) << c.title;
        }
    }
}

TEST_F(GameLinkWatch, TheWatchKeepsTheObjectWhileAGameWindowIsOpenAndReleasesItAfter)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("2")}));
    QString reply;
    // A successful send is what makes the link hold the object the watch then guards.
    ASSERT_TRUE(scripting::SendMacroToCreatures(2, Q("sys: wtop"), reply));

    CheckCreatures2Running();
    EXPECT_TRUE(Creatures2ObjectHeld()) << "the stand-in's window \"Creatures 2\" is open";

    // After the game stops, any other window whose title holds the words still keeps the object.
    game.Stop();
    {
        // Any window whose title holds the words keeps the object.
        const TestWindow notes("notes on CREATURES 2 agents");
        CheckCreatures2Running();
        EXPECT_TRUE(Creatures2ObjectHeld());
    }
    StandinGameProcess creatures1;
    ASSERT_TRUE(creatures1.Start({Q("--game"), Q("1")}));
    const TestWindow other("Creatures2 without the blank");
    CheckCreatures2Running();
    EXPECT_FALSE(Creatures2ObjectHeld()) << "no window shows Creatures 2 any more";
    EXPECT_EQ(scripting::LinkedGame(), 2) << "the watch leaves the linked game";
    // The release happens without any message box.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GameLinkWatch, TheWatchWithoutAnObjectLooksAtNoWindow)
{
    const TestWindow window("Creatures 2");
    ASSERT_FALSE(scripting::FindCreatures2WindowProc(window.Handle(), 0));
    ASSERT_TRUE(scripting::Creatures2WindowFound());
    // Were the windows enumerated, the search would start by clearing the flag.
    const TestWindow none("Creatures");
    CheckCreatures2Running();
    EXPECT_TRUE(scripting::Creatures2WindowFound());
    EXPECT_FALSE(Creatures2ObjectHeld());
}

} // namespace
} // namespace gamelinktest
