/*
 * Checks the game palette code: widening a raw 6-bit palette to 8 bits per channel, placing
 * Raw.pal in a given program folder, loading the games' palette file, and reporting a missing file
 * while leaving every entry at 0. Each load test calls InitialisePalettePath before
 * LoadCreaturesPalette, so the load reads from the folder the test has just chosen.
 */
#include "core/media/game_palette.h"
#include "media_test_support.h"

#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

namespace {

TEST(GamePalette, WidensSixBitValuesRoundingDown)
{
    // The expectations match value × 255 / 63 rounded down: 32 gives 129.52, kept as 129, and 1
    // gives 4.05, kept as 4.
    const media::GamePalette palette = media::WidenGamePalette(mediatest::Bytes({63, 32, 1, 0, 64, 255}));
    EXPECT_EQ(palette[0], 255);
    EXPECT_EQ(palette[1], 129);
    EXPECT_EQ(palette[2], 4);
    EXPECT_EQ(palette[3], 0);
    EXPECT_EQ(palette[4], 255) << "values above 63 are clamped";
    EXPECT_EQ(palette[5], 255);
    EXPECT_EQ(palette[767], 0) << "bytes missing from a short file read as 0";
}

TEST(GamePalette, PathIsRawPalInTheProgramFolder)
{
    media::InitialisePalettePath("/opt/drovane/bin/");
    EXPECT_EQ(media::PaletteFile(), "/opt/drovane/bin/Raw.pal");
    // With no folder given, the path falls back to a default location, so only its file name is
    // checked.
    media::InitialisePalettePath();
    EXPECT_NE(media::PaletteFile().find("/Raw.pal"), std::string::npos);
}

TEST(GamePalette, LoadsTheGamesPalette)
{
    platform::MessageRecorder messages;
    media::InitialisePalettePath(mediatest::GamePaletteFolder());
    media::LoadCreaturesPalette();
    EXPECT_TRUE(messages.Empty());
    const media::GamePalette& palette = media::CreaturesPalette();
    // Entries 12 and 240 of the games' palette.
    EXPECT_EQ(palette[36], 20);
    EXPECT_EQ(palette[37], 24);
    EXPECT_EQ(palette[38], 40);
    // Each entry takes three bytes, so entry 240 begins at index 240 × 3 = 720.
    EXPECT_EQ(palette[720], 242);
    EXPECT_EQ(palette[721], 234);
    EXPECT_EQ(palette[722], 210);
}

TEST(GamePalette, MissingFileIsReportedAndLeavesThePaletteBlack)
{
    platform::MessageRecorder messages;
    media::InitialisePalettePath(testsupport::SandboxFolder());
    media::LoadCreaturesPalette();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Last().text, "File not found: '" + testsupport::SandboxPath("Raw.pal") + "'");
    EXPECT_EQ(messages.Last().title, "Loading Creatures Palette");
    EXPECT_EQ(messages.Last().icon, platform::MessageIcon::Exclamation);
    // A failed load leaves the palette equal to a value-initialised GamePalette, with every entry
    // 0.
    EXPECT_EQ(media::CreaturesPalette(), media::GamePalette{});

    // The test expects this 8-bit image to map index 100 through the loaded palette, so against
    // the black palette the pixel reads as 0.
    const media::Bitmap image = mediatest::Image(8, 1, 1, mediatest::Pixels({100}));
    EXPECT_EQ(image.Pixels(0, 0), 0u);
}

} // namespace
