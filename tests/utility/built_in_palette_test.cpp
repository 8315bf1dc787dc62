/*
 * Compares all 256 built-in palette entries with the reference palette, with every reserved byte
 * zero. It spot-checks chosen rows against literal colours, and confirms the build leaves the raw
 * palette file, 768 bytes each at most 63, in the program folder.
 */
#include "reference_palette.h"
#include "test_sandbox.h"

#include "utility/built_in_palette.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using corvisktest::ExpectedPalette;
using corvisktest::Rgb;

namespace {

// Drops the reserved byte so an entry compares directly with reference and literal Rgb values.
Rgb ColourOf(int index)
{
    const corvisk::PaletteEntry& e = corvisk::BuiltInPalette()[index];
    return {e.red, e.green, e.blue};
}

} // namespace

TEST(BuiltInPalette, HoldsTheGamePaletteWidenedAndTheFixedEntries)
{
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(ColourOf(i), ExpectedPalette()[i]) << i;
        EXPECT_EQ(corvisk::BuiltInPalette()[i].reserved, 0) << i;
    }
}

TEST(BuiltInPalette, TellingRows)
{
    struct Case {
        int index;
        Rgb colour;
    };
    // Rows chosen around the edges: 0, 1 and 10 at the low end, 11 as the first varying entry,
    // then 240 to 246 and 255 at the top.
    const Case cases[] = {
        {0, {0, 0, 0}},          {1, {255, 255, 255}},    {10, {255, 255, 255}},  {11, {16, 8, 8}},
        {12, {20, 24, 40}},      {13, {24, 40, 16}},      {100, {113, 165, 238}}, {240, {242, 234, 210}},
        {241, {246, 246, 238}},  {242, {255, 255, 255}},  {243, {0, 0, 0}},       {245, {0, 0, 0}},
        {246, {255, 255, 255}},  {255, {255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourOf(c.index), c.colour) << c.index;
}

TEST(BuiltInPalette, TheBuildPutsTheGamePaletteIntoTheProgramFolder)
{
    std::ifstream file(testsupport::ProgramFolderPath("Raw.pal"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // 768 is three bytes for each of 256 entries; the bound of 63 is the narrower range the
    // built-in palette holds widened.
    ASSERT_EQ(bytes.size(), 768u);
    for (unsigned char value : bytes)
        EXPECT_LE(value, 63);
}
