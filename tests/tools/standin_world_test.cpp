#include "standin_world.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(StandinWorld, ReadsOneScriptALineWithBlankLinesAndCrLf)
{
    World world;
    std::string error;
    ASSERT_TRUE(ReadWorld("scrp 2 6 1 0,wait 10,endm\r\n\r\n  \nscrp 02 6 1 4,snde bell,endm", world, error)) << error;
    ASSERT_EQ(world.scripts.size(), 2u);
    EXPECT_EQ(world.scripts.at(ScriptKey{2, 6, 1, 0}), "wait 10,endm");
    EXPECT_EQ(world.scripts.at(ScriptKey{2, 6, 1, 4}), "snde bell,endm");
}

TEST(StandinWorld, AcceptsTheWidestNumbers)
{
    World world;
    std::string error;
    ASSERT_TRUE(ReadWorld("scrp 255 255 65535 255,endm\n", world, error)) << error;
    EXPECT_EQ(world.scripts.count(ScriptKey{255, 255, 65535, 255}), 1u);
}

TEST(StandinWorld, RefusesDamagedLinesNamingTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"scrp 2 6 1 0,endm\nhello", "line 2: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 2 6 1,endm", "line 1: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 2 6 1 0 7,endm", "line 1: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 256 6 1 0,endm", "line 1: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 2 6 65536 0,endm", "line 1: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 2 6 1 -1,endm", "line 1: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 2 6 1 0 endm", "line 1: expected an event script \"scrp family genus species event,...,endm\""},
        {"scrp 2 6 1 0,", "line 1: the script has no commands"},
        {"scrp 2 6 1 0,endm\n\nscrp 2 6 1 00,wait 1,endm", "line 3: a second script for the same class and event"},
    };
    for (const auto& c : cases) {
        World world;
        world.scripts[ScriptKey{9, 9, 9, 9}] = "kept,endm";
        std::string error;
        EXPECT_FALSE(ReadWorld(c.text, world, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(world.scripts.size(), 1u) << "a refused file leaves the world as it was: " << c.text;
    }
}

// An event script sent to the game joins its world, closed by "endm" where
// the macro leaves it out, in place of one of the same class and event; a
// remover's "scrx" commands take scripts out, but a "scrx" inside an event
// script is that script's own, and a query changes nothing.
TEST(StandinWorld, MacrosInstallAndRemoveEventScriptsAsTheGameDoes)
{
    World world;
    std::string error;
    ASSERT_TRUE(ReadWorld("scrp 2 6 1 0,wait 10,endm\nscrp 2 6 1 4,snde bell,endm\n", world, error)) << error;
    for (const char* macro : {"scrp 2 21 1 1,sndc snd1", "SCRP 2 21 1 2", "scrp 2 6 1 4,snde horn,ENDM",
                              "scrp 2 6 1 9,scrx 2 6 1 0,endm", "inst,dde: gids root,endm", "scrp 2 6 1,endm"})
        ApplyMacro(world, macro);
    using Scripts = std::map<ScriptKey, std::string>;
    EXPECT_EQ(world.scripts, (Scripts{{{2, 6, 1, 0}, "wait 10,endm"},
                                      {{2, 6, 1, 4}, "snde horn,ENDM"},
                                      {{2, 6, 1, 9}, "scrx 2 6 1 0,endm"},
                                      {{2, 21, 1, 1}, "sndc snd1,endm"},
                                      {{2, 21, 1, 2}, "endm"}}));

    ApplyMacro(world, "inst,enum 2 21 1,kill targ,next,scrx 2 21 1 1,SCRX 2 21 1 2,scrx 2 6 1 7,scrx 2 6 1,endm");
    EXPECT_EQ(world.scripts, (Scripts{{{2, 6, 1, 0}, "wait 10,endm"},
                                      {{2, 6, 1, 4}, "snde horn,ENDM"},
                                      {{2, 6, 1, 9}, "scrx 2 6 1 0,endm"}}));
}

// Macros come from whoever reaches the game: the scripts they install stop at
// a count and a size, a script past either is not kept and the world stays as
// it was, and a script that replaces one of the same class and event, or a
// remover, still does its work in a full world.
TEST(StandinWorld, InstalledScriptsStopAtACountAndASize)
{
    const auto install = [](int species, int event, const std::string& body) {
        return "scrp 2 21 " + std::to_string(species) + " " + std::to_string(event) + "," + body;
    };
    World world;
    for (std::size_t i = 0; i < kMaxInstalledScripts; ++i)
        ASSERT_TRUE(ApplyMacro(world, install(static_cast<int>(i / 256), static_cast<int>(i % 256), "endm"))) << i;
    const World full = world;
    EXPECT_FALSE(ApplyMacro(world, install(60000, 0, "endm")));
    EXPECT_EQ(world.scripts, full.scripts);
    EXPECT_TRUE(ApplyMacro(world, install(0, 0, "sndc snd1,endm")));
    EXPECT_EQ(world.scripts.at(ScriptKey{2, 21, 0, 0}), "sndc snd1,endm");
    EXPECT_TRUE(ApplyMacro(world, "inst,scrx 2 21 0 1,endm"));
    EXPECT_TRUE(ApplyMacro(world, install(60000, 0, "endm")));
    EXPECT_EQ(world.scripts.size(), kMaxInstalledScripts);

    World sized;
    const std::string half(kMaxInstalledScriptBytes / 2, 'a');
    ASSERT_TRUE(ApplyMacro(sized, install(1, 1, half)));
    const World before = sized;
    EXPECT_FALSE(ApplyMacro(sized, install(1, 2, half)));
    EXPECT_EQ(sized.scripts, before.scripts);
    EXPECT_TRUE(ApplyMacro(sized, install(1, 1, half + half.substr(10)))) << "the replaced script's bytes go";
    EXPECT_EQ(sized.scripts.size(), 1u);
}

} // namespace
} // namespace standin
