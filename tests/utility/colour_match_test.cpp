#include "reference_palette.h"

#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

using corvisktest::ColourValue;
using corvisktest::ExpectedPalette;
using corvisktest::ReferenceMatcher;
using corvisktest::Rgb;

// Every test case runs in a process of its own, so the library's one-entry
// cache starts empty in each.

namespace {

Rgb Entry(int index)
{
    return ExpectedPalette()[index];
}

Rgb Shifted(const Rgb& c, int dr, int dg, int db)
{
    return {c.red + dr, c.green + dg, c.blue + db};
}

bool InRange(const Rgb& c)
{
    return c.red >= 0 && c.red <= 255 && c.green >= 0 && c.green <= 255 && c.blue >= 0 && c.blue <= 255;
}

// A colour whose own search result differs from that of colour + delta, so
// that whether the cache answered shows in the result.
std::optional<Rgb> ColourWhereDeltaChangesSearch(int dr, int dg, int db)
{
    for (int r = 8; r < 248; r += 5)
        for (int g = 8; g < 248; g += 7)
            for (int b = 30; b < 226; b += 11) {
                const Rgb c{r, g, b};
                const Rgb moved = Shifted(c, dr, dg, db);
                if (InRange(moved) && ReferenceMatcher::Search(c) != ReferenceMatcher::Search(moved))
                    return c;
            }
    return std::nullopt;
}

} // namespace

TEST(ColourMatchRGB, LibraryIsBoundBesideTheProgram)
{
    EXPECT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError();
    EXPECT_STREQ(corvisk::LoadError(), "");
}

TEST(ColourMatchRGB, BlackIsZeroInAFreshProcessAndAfterOtherCalls)
{
    EXPECT_EQ(corvisk::MatchRGB(0), 0);
    EXPECT_EQ(corvisk::MatchRGB(ColourValue({200, 10, 10})), ReferenceMatcher::Search({200, 10, 10}));
    EXPECT_EQ(corvisk::MatchRGB(0), 0);
    // Black is within the tolerance of a dark cached colour, yet still 0.
    EXPECT_NE(corvisk::MatchRGB(ColourValue({2, 1, 3})), 0);
    EXPECT_EQ(corvisk::MatchRGB(0), 0);
}

TEST(ColourMatchRGB, WhiteIs242InAFreshProcess)
{
    // The cache lives as long as the process: a colour far from white first
    // leaves it as a fresh process has it, for white.
    corvisk::MatchRGB(ColourValue({255, 0, 255}));
    EXPECT_EQ(corvisk::MatchRGB(ColourValue({255, 255, 255})), 242);
}

TEST(ColourMatchRGB, EntryElevensOwnColourEndsTheSearchAtTheFirstEntry)
{
    EXPECT_EQ(Entry(11), (Rgb{16, 8, 8}));
    EXPECT_EQ(corvisk::MatchRGB(16 + 8 * 256 + 8 * 65536), 11);
}

TEST(ColourMatchRGB, ASummedDifferenceBelowThreeEndsTheSearchAtThatEntry)
{
    // The nearest entry by the rules but not equal to it: a difference of 2
    // in total still counts as a distance of 0.
    for (int index : {12, 13, 100, 240, 241}) {
        const Rgb near = Shifted(Entry(index), 1, 0, -1);
        ASSERT_EQ(ReferenceMatcher::Search(near), index);
        corvisk::MatchRGB(ColourValue({255, 0, 255})); // moves the cache away
        EXPECT_EQ(corvisk::MatchRGB(ColourValue(near)), index) << index;
    }
}

TEST(ColourMatchRGB, TheTopByteOfTheArgumentHasNoEffect)
{
    const uint32_t colour = ColourValue({113, 165, 238});
    ASSERT_EQ(corvisk::MatchRGB(colour), 100);
    corvisk::MatchRGB(ColourValue({255, 255, 0}));
    EXPECT_EQ(corvisk::MatchRGB(colour | 0xFF000000u), 100);
    corvisk::MatchRGB(ColourValue({255, 255, 0}));
    EXPECT_EQ(corvisk::MatchRGB(colour | 0x5A000000u), 100);
}

TEST(ColourMatchRGB, ACloseColourGetsTheCachedIndexWithoutASearch)
{
    struct Case {
        int dr, dg, db;
        bool cached;
    };
    const Case cases[] = {
        {7, 0, 0, true},   {-7, 0, 0, true}, {0, 7, 0, true},  {0, 0, 23, true}, {0, 0, -23, true},
        {3, 2, 8, true},   {8, 0, 0, false}, {0, 8, 0, false}, {0, 0, 24, false}, {4, 2, 6, false},
        {-4, -4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dr << "," << c.dg << "," << c.db);
        const std::optional<Rgb> base = ColourWhereDeltaChangesSearch(c.dr, c.dg, c.db);
        ASSERT_TRUE(base);
        const Rgb moved = Shifted(*base, c.dr, c.dg, c.db);
        corvisk::MatchRGB(ColourValue({255, 0, 255}));
        const uint8_t k = corvisk::MatchRGB(ColourValue(*base));
        ASSERT_EQ(k, ReferenceMatcher::Search(*base));
        EXPECT_EQ(corvisk::MatchRGB(ColourValue(moved)), c.cached ? k : ReferenceMatcher::Search(moved));
    }
}

TEST(ColourMatchRGB, ACacheHitLeavesTheCachedColourWhereItWas)
{
    // C, then C+7 (hit), then C+14: 14 from C is outside the tolerance even
    // though it is 7 from the colour matched just before.
    const std::optional<Rgb> base = ColourWhereDeltaChangesSearch(14, 0, 0);
    ASSERT_TRUE(base);
    const uint8_t k = corvisk::MatchRGB(ColourValue(*base));
    EXPECT_EQ(corvisk::MatchRGB(ColourValue(Shifted(*base, 7, 0, 0))), k);
    EXPECT_EQ(corvisk::MatchRGB(ColourValue(Shifted(*base, 14, 0, 0))),
              ReferenceMatcher::Search(Shifted(*base, 14, 0, 0)));
}

TEST(ColourMatchRGB, ResultsNeverComeFromTheFixedEntries)
{
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const uint8_t index = corvisk::MatchRGB(random() & 0xFFFFFF);
        EXPECT_TRUE(index == 0 || (index >= 11 && index <= 242)) << int(index);
    }
}

// The library remembers search results per colour; the answers must be those
// of the plain rules, cache included, call after call.
TEST(ColourMatchRGB, AgreesWithThePlainRulesOnRandomSequences)
{
    ReferenceMatcher reference;
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> step(-6, 6);
    Rgb walk{128, 128, 128};
    for (int i = 0; i < 60000; ++i) {
        uint32_t colour;
        switch (random() % 4) {
        case 0: // anywhere, with noise in the top byte
            colour = random();
            break;
        case 1: // a return to a colour of few values, as repeated colours do
            colour = ColourValue({int(random() % 4) * 80, int(random() % 4) * 80, int(random() % 4) * 80});
            break;
        default: // near the previous one, in and out of the tolerance
            walk = {std::clamp(walk.red + step(random), 0, 255), std::clamp(walk.green + step(random), 0, 255),
                    std::clamp(walk.blue + 3 * step(random), 0, 255)};
            colour = ColourValue(walk);
        }
        ASSERT_EQ(corvisk::MatchRGB(colour), reference.Match(colour)) << "call " << i << " colour " << colour;
    }
}
