/*
 * Tests how media::Bitmap reads single pixels as packed colours and converts between 8-bit
 * game-palette indices, 5-5-5 and 5-6-5 words, and 24-bit rows. Images are built with helpers from
 * media_test_support. The fixture stops every test when the corvisk binding cannot load, because
 * palette lookups go through it. Palette tests point the palette loader at the test folder and
 * load it, then compare against known entries of the real palette. One table of colours is sent
 * through every conversion, and refused conversions must leave the image equal to its copy.
 */
#include "core/media/bitmap.h"
#include "core/media/game_palette.h"
#include "media_test_support.h"

#include "message_recorder.h"
#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

namespace {

using media::Bitmap;
using mediatest::Image;
using mediatest::Pixels;
using mediatest::Words;

// Packs red into the low byte, green into the next and blue into the third, so Rgb(248, 0, 0) is
// 0xF8 and Rgb(0, 0, 248) is 0xF80000.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r + g * 256 + b * 65536; }

class BitmapColour : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError(); }
};

TEST_F(BitmapColour, PixelsWidensSixteenBitWordsWithZeroLowBits)
{
    // A 5-6-5 word of all ones gives 31 << 3 = 248 for red and blue and 63 << 2 = 252 for green.
    // The 5-5-5 case gives 248 for all three, and its top bit, set alone in 0x8000, carries no
    // colour.
    EXPECT_EQ(Image(16, 1, 1, Words({0xFFFF})).Pixels(0, 0), Rgb(248, 252, 248));
    EXPECT_EQ(Image(15, 1, 1, Words({0x7FFF})).Pixels(0, 0), Rgb(248, 248, 248));
    EXPECT_EQ(Image(15, 1, 1, Words({0x8000})).Pixels(0, 0), 0u);
    // Column 1, row 1 of a 2 x 2 image is the fourth word.
    EXPECT_EQ(Image(16, 2, 2, Words({0, 0, 0, 0xF800})).Pixels(1, 1), Rgb(248, 0, 0));
    // A 24-bit image is expected to give 0 from Pixels, even for white bytes.
    EXPECT_EQ(Image(24, 1, 1, Pixels({255, 255, 255, 0})).Pixels(0, 0), 0u);
}

TEST_F(BitmapColour, PixelsOfEightBitImagesComesFromTheGamePalette)
{
    platform::MessageRecorder messages;
    media::InitialisePalettePath(mediatest::GamePaletteFolder());
    media::LoadCreaturesPalette();
    EXPECT_TRUE(messages.Empty());
    // Indices 11, 100 and 241 are looked up in the loaded game palette; x = 3 lies past the
    // three-pixel row.
    const Bitmap image = Image(8, 3, 1, Pixels({11, 100, 241}));
    EXPECT_EQ(image.Pixels(0, 0), Rgb(16, 8, 8));
    EXPECT_EQ(image.Pixels(1, 0), Rgb(113, 165, 238));
    EXPECT_EQ(image.Pixels(2, 0), Rgb(246, 246, 238));
    EXPECT_EQ(image.Pixels(3, 0), 0u) << "outside the image";
}

// Index <-> 5-5-5 <-> 5-6-5 <-> 24 bits for some colours of the real palette,
// converted as one row in this order.
struct ConversionRow {
    uint8_t index;
    uint8_t red, green, blue;
    uint16_t word555, word565;
    // This differs from word565 only where 8-bit green has bit 2 set, because 5-5-5 keeps five
    // green bits and doubling them leaves the low bit zero. For index 100, green 165 gives 165 >>
    // 2 = 41 directly but (165 >> 3) << 1 = 40 through 5-5-5, so 0x753D becomes 0x751D.
    uint16_t word565From555;
};
// Each word is the row's 8-bit channels cut down. For index 11, (16, 8, 8) gives 2, 1, 1, so 5-5-5
// is 2 << 10 | 1 << 5 | 1 = 0x0821 and 5-6-5 is 2 << 11 | 2 << 5 | 1 = 0x1041.
constexpr ConversionRow kConversionTable[] = {
    {11, 16, 8, 8, 0x0821, 0x1041, 0x1041},
    {12, 20, 24, 40, 0x0865, 0x10C5, 0x10C5},
    {13, 24, 40, 16, 0x0CA2, 0x1942, 0x1942},
    {100, 113, 165, 238, 0x3A9D, 0x753D, 0x751D},
    {240, 242, 234, 210, 0x7BBA, 0xF75A, 0xF75A},
    {241, 246, 246, 238, 0x7BDD, 0xF7BD, 0xF79D},
};

// Lays out one word field of every row as little-endian byte pairs, the order a 15- or 16-bit
// pixel array stores its words, so the result compares directly with GetPixelArray.
std::vector<uint8_t> Column(uint16_t ConversionRow::*field)
{
    std::vector<uint8_t> out;
    for (const ConversionRow& row : kConversionTable) {
        out.push_back(uint8_t(row.*field & 0xFF));
        out.push_back(uint8_t(row.*field >> 8));
    }
    return out;
}

std::vector<uint8_t> Indices()
{
    std::vector<uint8_t> out;
    for (const ConversionRow& row : kConversionTable)
        out.push_back(row.index);
    return out;
}

// Takes the image by value, so the caller's copy stays unconverted and can be converted again to
// another type.
Bitmap Converted(Bitmap image, int type)
{
    EXPECT_TRUE(image.ConvertToImageType(type));
    return image;
}

TEST_F(BitmapColour, ConversionTableWithTheGamePalette)
{
    // Types 1, 2 and 3 give 8, 15 and 16 bits per pixel, as the BitsPerPixel checks here and in
    // the white tests confirm.
    const int16_t width = int16_t(std::size(kConversionTable));
    const Bitmap indexed = Image(8, width, 1, Indices());
    const Bitmap as555 = Converted(indexed, 2);
    const Bitmap as565 = Converted(indexed, 3);
    EXPECT_EQ(as555.BitsPerPixel(), 15);
    EXPECT_EQ(as555.GetPixelArray(), Column(&ConversionRow::word555));
    EXPECT_EQ(as565.BitsPerPixel(), 16);
    EXPECT_EQ(as565.GetPixelArray(), Column(&ConversionRow::word565));

    // Every row's colour is an exact palette entry, so going back to indices must return the same
    // index.
    EXPECT_EQ(Converted(as555, 1).GetPixelArray(), Indices());
    EXPECT_EQ(Converted(as565, 1).GetPixelArray(), Indices());
    EXPECT_EQ(Converted(as555, 3).GetPixelArray(), Column(&ConversionRow::word565From555));
    EXPECT_EQ(Converted(as565, 2).GetPixelArray(), Column(&ConversionRow::word555));

    // One 24-bit row: blue, green, red, padded to a multiple of 4 bytes.
    std::vector<uint8_t> bgr;
    for (const ConversionRow& row : kConversionTable)
        bgr.insert(bgr.end(), {row.blue, row.green, row.red});
    // Six pixels make 18 bytes, which round up to 20.
    bgr.resize((bgr.size() + 3) / 4 * 4, 0);
    const Bitmap trueColour = Image(24, width, 1, bgr);
    EXPECT_EQ(Converted(trueColour, 1).GetPixelArray(), Indices());
    EXPECT_EQ(Converted(trueColour, 2).GetPixelArray(), Column(&ConversionRow::word555));
    EXPECT_EQ(Converted(trueColour, 3).GetPixelArray(), Column(&ConversionRow::word565));
}

// The matcher's one-entry cache lives as long as the process; a search of a
// colour far from white leaves it as a fresh process has it, for white.
void MoveTheMatchCacheAwayFromWhite()
{
    // Packs red 255 and blue 255 the same way Rgb does.
    corvisk::MatchRGB(255 + 255 * 65536);
}

TEST_F(BitmapColour, FiveSixFiveWhiteInAFreshProcessIsIndex242)
{
    MoveTheMatchCacheAwayFromWhite();
    // A 5-6-5 word of all ones widens to (248, 252, 248), while the 5-5-5 one in the next test
    // widens to (248, 248, 248), so the two whites are matched from different colours.
    const Bitmap white565 = Converted(Image(16, 2, 2, Words({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})), 1);
    EXPECT_EQ(white565.BitsPerPixel(), 8);
    EXPECT_EQ(white565.GetPixelArray(), Pixels({242, 242, 242, 242}));
}

TEST_F(BitmapColour, FiveFiveFiveWhiteInAFreshProcessIsIndex241)
{
    MoveTheMatchCacheAwayFromWhite();
    const Bitmap white555 = Converted(Image(15, 2, 2, Words({0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF})), 1);
    EXPECT_EQ(white555.GetPixelArray(), Pixels({241, 241, 241, 241}));
}

TEST_F(BitmapColour, TwentyFourBitImagesBecomeTopDownWithoutGaps)
{
    // Width 1, height 2: stride 4; the second stored row is the top row.
    const Bitmap image = Converted(Image(24, 1, 2, Pixels({0, 0, 248, 0, 248, 0, 0, 0})), 3);
    // Stored rows are bottom-up, so the first stored row (0, 0, 248, which is red in
    // blue-green-red order) becomes the second word, and the blue row becomes the first.
    EXPECT_EQ(image.GetPixelArray(), Words({0x001F, 0xF800}));
}

TEST_F(BitmapColour, ConversionToTheSameTypeCopies)
{
    // The set top bit of 0x8001 survives, so a same-type conversion copies the bytes rather than
    // re-encoding each pixel.
    const std::vector<uint8_t> words = Words({0x8001, 0x7FFF});
    EXPECT_EQ(Converted(Image(15, 2, 1, words), 2).GetPixelArray(), words);
}

TEST_F(BitmapColour, ImageWithoutSizeIsLeftAsItIs)
{
    // Width 0 makes ConvertToImageType succeed without touching the depth or the bytes, even
    // though two bytes do not match a 0 x 5 image.
    Bitmap image = Image(8, 0, 5, Pixels({1, 2}));
    EXPECT_TRUE(image.ConvertToImageType(3));
    EXPECT_EQ(image.BitsPerPixel(), 8);
    EXPECT_EQ(image.GetPixelArray(), Pixels({1, 2}));
}

TEST_F(BitmapColour, ConversionThatCannotRunReportsFailureAndChangesNothing)
{
    const struct {
        const char* what;
        Bitmap image;
        int type;
    } cases[] = {
        {"type 0", Image(8, 2, 1, Pixels({1, 2})), 0},
        {"type 4", Image(8, 2, 1, Pixels({1, 2})), 4},
        {"depth 0", Image(0, 2, 1, Pixels({1, 2})), 3},
        {"depth 32", Image(32, 2, 1, Pixels({1, 2})), 1},
        {"pixel bytes shorter than the size", Image(16, 2, 2, Words({1, 2, 3})), 1},
        {"24-bit rows shorter than the stride", Image(24, 2, 1, Pixels({1, 2, 3, 4, 5, 6})), 3},
    };
    // Each case converts a copy and compares it with the original, so a failed call must leave
    // depth, size and bytes unchanged. A 2 x 2 16-bit image needs 8 bytes but gets 6, and a 2 x 1
    // 24-bit row needs a stride of 8 but gets 6.
    for (const auto& test : cases) {
        Bitmap image = test.image;
        EXPECT_FALSE(image.ConvertToImageType(test.type)) << test.what;
        EXPECT_EQ(image, test.image) << test.what;
    }
}

TEST_F(BitmapColour, RemapFromASourcePaletteMatchesEveryIndexUsed)
{
    // The palette holds 256 entries of four bytes each: blue, green, red and a spare byte, in the
    // order setEntry fills them.
    std::vector<uint8_t> palette(1024, 0);
    auto setEntry = [&palette](size_t entry, uint8_t red, uint8_t green, uint8_t blue) {
        palette[entry * 4] = blue;
        palette[entry * 4 + 1] = green;
        palette[entry * 4 + 2] = red;
    };
    setEntry(3, 113, 165, 238); // entry 100 of the game palette
    setEntry(7, 16, 8, 8);      // entry 11
    Bitmap image = Image(8, 2, 2, Pixels({3, 7, 7, 3}));
    image.SetPalette(palette);
    // Source indices 3 and 7 become the game indices whose colours equal their entries, and the
    // image stays 8-bit at the same size.
    image.ConvertToCreaturesPalette();
    EXPECT_EQ(image.GetPixelArray(), Pixels({100, 11, 11, 100}));
    EXPECT_EQ(image.BitsPerPixel(), 8);
    EXPECT_EQ(image.Width(), 2);
}

TEST_F(BitmapColour, SetPaletteKeepsBlueGreenRedAndClearsReserved)
{
    // Every fourth byte, the reserved one of each entry, should read back as zero while the colour
    // bytes keep 0xEE.
    std::vector<uint8_t> palette(1024, 0xEE);
    Bitmap image;
    image.SetPalette(palette);
    ASSERT_EQ(image.SourcePalette().size(), 1024u);
    EXPECT_EQ(image.SourcePalette()[0], 0xEE);
    EXPECT_EQ(image.SourcePalette()[3], 0x00);
    EXPECT_EQ(image.SourcePalette()[1023], 0x00);
}

} // namespace
