/*
 * Tests conversion between Windows-1252 bytes and UTF-8 in both directions, the '?' used for
 * characters the code page lacks, and case folding within the code page.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace {

// Each case must hold both ways: the bytes decode to the UTF-8 text, and that text encodes back to
// the same bytes.
struct Cp1252Case {
    std::string bytes;
    std::string utf8;
};

class Cp1252Table : public testing::TestWithParam<Cp1252Case> {};

TEST_P(Cp1252Table, DecodesAndEncodes)
{
    EXPECT_EQ(platform::Cp1252ToUtf8(GetParam().bytes), GetParam().utf8);
    EXPECT_EQ(platform::Utf8ToCp1252(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp1252Table,
                         testing::Values(Cp1252Case{"scrp 2 3 4 5", "scrp 2 3 4 5"},
                                         Cp1252Case{"\x80", "\xE2\x82\xAC"},         // euro sign
                                         Cp1252Case{"\x92", "\xE2\x80\x99"},         // right quote
                                         Cp1252Case{"\x9F", "\xC5\xB8"},             // Y diaeresis
                                         Cp1252Case{"\xE9", "\xC3\xA9"},             // e acute
                                         Cp1252Case{"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                                         Cp1252Case{std::string("a\0b", 3), std::string("a\0b", 3)}));

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // Builds all 256 byte values in ascending order, including NUL and the five unassigned bytes.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(platform::Utf8ToCp1252("\xE6\x97\xA5x"), "?x");    // a CJK character
    EXPECT_EQ(platform::Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");  // an emoji (four bytes)
    // The literal is split so the hex escape stops at FF and does not swallow the 'a'; a stray FF
    // and a lead byte cut off at the end each become one '?'.
    EXPECT_EQ(platform::Utf8ToCp1252("\xFF" "a\xC3"), "?a?");    // broken sequences
}

TEST(Cp1252, LowerCaseFoldsTheAccentedCapitalsToo)
{
    EXPECT_EQ(platform::Cp1252LowerCase("ABC xyz 09"), "abc xyz 09");
    // Capitals from C0 to DE move up by 0x20, and the four capitals in the 0x8A to 0x9F range map
    // to their small forms at 9A, 9C, 9E and FF.
    EXPECT_EQ(platform::Cp1252LowerCase("\xC0\xC9\xDE\x8A\x8C\x8E\x9F"), "\xE0\xE9\xFE\x9A\x9C\x9E\xFF");
    // The multiplication sign, sharp s and the small letters have no other case here.
    EXPECT_EQ(platform::Cp1252LowerCase("\xD7\xDF\xE9\xFF\x80"), "\xD7\xDF\xE9\xFF\x80");
}

} // namespace
