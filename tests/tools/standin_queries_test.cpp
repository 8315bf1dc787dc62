/*
 * Checks AnswerMacro against a small world read by ReadWorld: each case pairs a macro with the
 * exact answer text expected. Classes and events the world does not hold, malformed queries and
 * other macros all answer with an empty string.
 */
#include "standin_queries.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

// EXPECT rather than ASSERT is used because gtest's ASSERT macros cannot appear in a function that
// returns a value.
World SmallWorld()
{
    World world;
    std::string error;
    const bool read = ReadWorld("scrp 2 6 1 0,wait 10,endm\n"
                                "scrp 2 6 1 4,snde bell,endm\n"
                                "scrp 2 6 3 9,endm\n"
                                "scrp 2 10 1 1,endm\n"
                                "scrp 3 1 1 12,endm\n",
                                world, error);
    EXPECT_TRUE(read) << error;
    return world;
}

TEST(StandinQueries, AnswersAutoScriptQueriesFromTheWorld)
{
    struct Case {
        const char* macro;
        const char* answer;
    };
    // Answers list ids in ascending order, each followed by a space. For example, "gids gnus 2 6"
    // lists genus 6's species, 1 and 3, as "1 3 ", and "gids spcs 2 6 1" lists its events, 0 and
    // 4.
    const Case cases[] = {
        {"inst,dde: gids root,endm", "2 3 "},
        {"inst,dde: gids fmly 2,endm", "6 10 "},
        {"inst,dde: gids gnus 2 6,endm", "1 3 "},
        {"inst,dde: gids spcs 2 6 1,endm", "0 4 "},
        {"inst,dde: scrp 2 6 1 4,endm", "snde bell,endm"},
        // Leading zeros typed into a class box name the same class.
        {"inst,dde: scrp 02 06 01 0,endm", "wait 10,endm"},
        {"INST,DDE: GIDS ROOT,ENDM", "2 3 "},
        // Classes and events the world does not hold.
        {"inst,dde: gids fmly 7,endm", ""},
        {"inst,dde: gids spcs 2 6 2,endm", ""},
        {"inst,dde: scrp 2 6 1 5,endm", ""},
        // Malformed queries and other macros.
        {"inst,dde: gids fmly,endm", ""},
        {"inst,dde: gids gnus 2 x,endm", ""},
        {"inst,dde: gids root 1,endm", ""},
        {"inst,dde: gids wrld,endm", ""},
        {"inst,dde: scrp 2 6 1,endm", ""},
        {"sys: wtop", ""},
        {"", ""},
        {"inst,new: simp tree 4 0 0 0,endm", ""},
    };
    const World world = SmallWorld();
    for (const auto& c : cases)
        EXPECT_EQ(AnswerMacro(world, c.macro), c.answer) << c.macro;
}

TEST(StandinQueries, AnEmptyWorldAnswersNothing)
{
    // With no scripts, even the root query has nothing to list.
    EXPECT_EQ(AnswerMacro(World{}, "inst,dde: gids root,endm"), "");
}

} // namespace
} // namespace standin
