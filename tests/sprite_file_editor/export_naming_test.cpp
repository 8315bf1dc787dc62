/*
 * Checks how the sprite editor names exported files: numbering each image from a start value with
 * optional zero padding, and joining a prefix that may name a folder. It also covers picking an
 * export type from the save dialog's filter and the file's ending, reading number boxes as capped
 * counts, and proposing a bitmap name from the document's path.
 */
#include "sprite_file_editor/export_naming.h"

#include "test_sandbox.h"

#include <gtest/gtest.h>

using namespace frambly;

TEST(ExportNaming, NumbersFollowThePositionAndTheStart)
{
    struct Case {
        int32_t position, start;
        bool pad;
        int32_t digits;
        const char* expected;
    };
    // The number is start plus position minus one: positions 2 and 1 give 2, and 5 and 10 give 14.
    // Padding widens the number to the digit count but never cuts it, and 32767 with 32767 gives
    // 65533 without wrapping.
    for (const Case& c : {Case{2, 1, true, 3, "Walk002.bmp"}, Case{10, 1, true, 3, "Walk010.bmp"},
                          Case{2, 1, false, 3, "Walk2.bmp"}, Case{1, 0, false, 3, "Walk0.bmp"},
                          Case{1, 0, true, 0, "Walk0.bmp"}, Case{5, 10, true, 0, "Walk14.bmp"},
                          Case{1234, 1, true, 2, "Walk1234.bmp"}, Case{32767, 32767, false, 3, "Walk65533.bmp"}}) {
        EXPECT_EQ(AutomaticExportPath("Walk", c.position, c.start, c.pad, c.digits), c.expected)
            << c.position << " " << c.start;
    }
}

TEST(ExportNaming, ANegativeNumberKeepsItsSignBeforeTheZeros)
{
    // The minus sign comes before the padding zeros. INT32_MIN is already wider than three digits,
    // so it is written in full.
    EXPECT_EQ(ExportNumberText(-5, true, 3), "-005");
    EXPECT_EQ(ExportNumberText(-5, false, 3), "-5");
    EXPECT_EQ(ExportNumberText(INT32_MIN, true, 3), "-2147483648");
}

TEST(ExportNaming, AFolderPrefixGetsItsSeparator)
{
    // A real sandbox folder is made so the prefix names an existing directory. With or without a
    // trailing slash, exactly one separator comes before the number.
    const std::string folder = testsupport::MakeSandboxFolder("Out");
    EXPECT_EQ(AutomaticExportPath(folder, 3, 1, true, 3), folder + "/003.bmp");
    EXPECT_EQ(AutomaticExportPath(folder + "/", 3, 1, true, 3), folder + "/003.bmp");
    EXPECT_EQ(AutomaticExportPath(folder + "/Walk", 3, 1, true, 3), folder + "/Walk003.bmp");
    // A prefix that names no folder is the start of the file names.
    EXPECT_EQ(AutomaticExportPath(folder + "Walk", 3, 1, false, 3), folder + "Walk3.bmp");
}

TEST(ExportNaming, TheFilterChoosesTheTargetAndAllFilesTheEnding)
{
    struct Case {
        int filter;
        const char* path;
        ExportFileType expected;
    };
    // Filters 1 to 3 fix the type whatever the ending. Filter 4 goes by the ending
    // case-insensitively and falls back to bitmap for none or an unknown one.
    for (const Case& c : {Case{1, "a.spr", kExportBitmap}, Case{2, "a.bmp", kExportCreatures1Sprite},
                          Case{3, "a", kExportCreatures2Sprite555}, Case{4, "a.SPR", kExportCreatures1Sprite},
                          Case{4, "a.s16", kExportCreatures2Sprite565}, Case{4, "a.bmp", kExportBitmap},
                          Case{4, "a", kExportBitmap}, Case{4, "a.png", kExportBitmap}}) {
        EXPECT_EQ(ExportTypeForSaveChoice(c.filter, c.path), c.expected) << c.filter << " " << c.path;
    }
}

TEST(ExportNaming, NumberBoxesReadAsSixteenBitCounts)
{
    EXPECT_EQ(ReadNumberBox(""), 0);
    EXPECT_EQ(ReadNumberBox("042"), 42);
    EXPECT_EQ(ReadNumberBox("32767"), 32767);
    // Values above 32767 are capped at 32767 rather than wrapped, and an empty box reads as 0.
    EXPECT_EQ(ReadNumberBox("99999"), 32767);
}

TEST(ExportNamingProposedName, TheDocumentsNameAndTheImagesNumber)
{
    EXPECT_EQ(ProposedExportName("/home/me/walk.s16", 3), "walk3.bmp");
    EXPECT_EQ(ProposedExportName("/home/me/walk.cycle.spr", 0), "walk.cycle0.bmp");
    EXPECT_EQ(ProposedExportName("", 12), "image12.bmp");
}
