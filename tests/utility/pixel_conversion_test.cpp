/*
 * Checks corvisk::ConvertImage between paletted, 5-5-5, 5-6-5 and 24-bit images against values
 * worked out here or through the reference palette and matcher. Every case goes through Convert,
 * which pre-fills the destination with a marker byte so that bytes a conversion leaves alone stay
 * visible. Sixteen-bit pixels are written and read as little-endian words through Words and
 * WordAt. The last test runs one ReferenceMatcher through three conversions and a final MatchRGB
 * call in that order, so the library's one-entry cache must go through the same sequence.
 */
#include "reference_palette.h"

#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using corvisktest::ColourValue;
using corvisktest::ExpectedPalette;
using corvisktest::ReferenceMatcher;
using corvisktest::Rgb;

namespace {

// Short names for the library's image type codes; the tests also pass bare codes such as 0 and 5,
// which must get no conversion.
constexpr int kPaletted = corvisk::kImagePaletted;
constexpr int k555 = corvisk::kImage555;
constexpr int k565 = corvisk::kImage565;
constexpr int k24 = corvisk::kImage24Bit;

// Lays each word out low byte first, so {0x1234} becomes bytes 0x34, 0x12, the order WordAt reads
// back.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t i)
{
    // Reads pixel i, not byte i: word i spans bytes 2i and 2i+1, low byte first.
    return static_cast<uint16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
}

// The destination starts as destinationBytes copies of fill, so any byte the conversion does not
// write keeps that value; ConvertImage is expected to return true on every call, even for the
// pairs it must leave untouched.
std::vector<uint8_t> Convert(int width, int height, int from, const std::vector<uint8_t>& source, int to,
                             size_t destinationBytes, uint8_t fill = 0xAB)
{
    std::vector<uint8_t> destination(destinationBytes, fill);
    EXPECT_TRUE(corvisk::ConvertImage(width, height, from, source.data(), to, destination.data()));
    return destination;
}

uint16_t Pack565(const Rgb& c)
{
    // Keeps the top 5 bits of red and blue and the top 6 of green, truncating: white (255, 255,
    // 255) gives 31, 63, 31, which packs to 0xFFFF.
    return static_cast<uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | (c.blue >> 3));
}

uint16_t Pack555(const Rgb& c)
{
    // Green keeps 5 bits and red sits at bit 10, so white gives 0x7FFF and bit 15 stays clear.
    return static_cast<uint16_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | (c.blue >> 3));
}

} // namespace

TEST(PixelConversion, PalettedToSixteenBitTakesTheGameColours)
{
    EXPECT_EQ(WordAt(Convert(1, 1, kPaletted, {11}, k565, 2), 0), 0x1041);
    EXPECT_EQ(WordAt(Convert(1, 1, kPaletted, {11}, k555, 2), 0), 0x0821);

    // A 16 by 16 image holding every index once, so output pixel i is palette entry i.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> w565 = Convert(16, 16, kPaletted, all, k565, 512);
    const std::vector<uint8_t> w555 = Convert(16, 16, kPaletted, all, k555, 512);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(WordAt(w565, i), Pack565(ExpectedPalette()[i])) << i;
        EXPECT_EQ(WordAt(w555, i), Pack555(ExpectedPalette()[i])) << i;
    }
    // ExpectedPalette makes entry 0 black and entry 242 white, so Pack565 gives 0x0000 and 0xFFFF
    // for them.
    EXPECT_EQ(WordAt(w565, 0), 0x0000);
    EXPECT_EQ(WordAt(w565, 242), 0xFFFF);
}

TEST(PixelConversion, SixteenBitToSixteenBit)
{
    struct Case {
        int from, to;
        uint16_t in, out;
    };
    // In 0x0020 only the lowest green bit of 5-6-5 is set, the bit lost going to 5-5-5, so it
    // becomes 0; 0x03E0 is green 31 in 5-5-5 and becomes green 62, 0x07C0.
    const Case cases[] = {
        {k565, k555, 0xFFFF, 0x7FFF}, // green loses its low bit
        {k555, k565, 0x8000, 0x0000}, // bit 15 of 5-5-5 is ignored
        {k555, k565, 0x7FFF, 0xFFDF}, // green gains a zero bit
        {k555, k565, 0x03E0, 0x07C0},
        {k565, k555, 0x07E0, 0x03E0},
        {k565, k555, 0x0020, 0x0000},
        {k565, k555, 0xF81F, 0x7C1F}, // red and blue keep their 5 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordAt(Convert(1, 1, c.from, Words({c.in}), c.to, 2), 0), c.out)
            << std::hex << c.in << " " << c.from << "->" << c.to;
}

TEST(PixelConversion, SameTypeIsACopy)
{
    const std::vector<uint8_t> indices = {1, 2, 3, 4, 5, 6};
    // Same source and target type copies bytes unchanged, so bit 15 of 0x8001, ignored by a 5-5-5
    // to 5-6-5 conversion, survives here.
    EXPECT_EQ(Convert(3, 2, kPaletted, indices, kPaletted, 6), indices);
    const std::vector<uint8_t> words = Words({0x8001, 0x1234, 0xFFFF, 0x0000});
    EXPECT_EQ(Convert(2, 2, k555, words, k555, 8), words); // bit 15 kept by a copy
    EXPECT_EQ(Convert(2, 2, k565, words, k565, 8), words);
}

TEST(PixelConversion, TwentyFourBitRowsAreReadBottomUpAtTheirStride)
{
    // Width 1: 3 bytes per row padded to 4. Stored first (bottom): red; then blue.
    const std::vector<uint8_t> source = {0, 0, 255, 0xEE, 255, 0, 0, 0xEE};
    // 24-bit pixels are blue, green, red with rows stored bottom first and 0xEE padding skipped by
    // the stride, so output pixel 0 (the top row) is the second stored row, blue.
    const std::vector<uint8_t> w565 = Convert(1, 2, k24, source, k565, 4);
    EXPECT_EQ(WordAt(w565, 0), 0x001F);
    EXPECT_EQ(WordAt(w565, 1), 0xF800);
    const std::vector<uint8_t> w555 = Convert(1, 2, k24, source, k555, 4);
    EXPECT_EQ(WordAt(w555, 0), 0x001F);
    EXPECT_EQ(WordAt(w555, 1), 0x7C00);
    const std::vector<uint8_t> indices = Convert(1, 2, k24, source, kPaletted, 2);
    EXPECT_EQ(indices[0], ReferenceMatcher::Search({0, 0, 255}));
    EXPECT_EQ(indices[1], ReferenceMatcher::Search({255, 0, 0}));
}

TEST(PixelConversion, TwentyFourBitCutsComponentsToTheirTopBits)
{
    // Width 2 (stride 8): one row of (b, g, r) = (7, 3, 255), (8, 4, 8).
    const std::vector<uint8_t> source = {7, 3, 255, 8, 4, 8, 0, 0};
    // Truncation, not rounding: blue 7 >> 3 and green 3 >> 2 are both 0, leaving red 31 (0xF800);
    // the second pixel's 8, 4, 8 gives 1 in each field.
    const std::vector<uint8_t> w565 = Convert(2, 1, k24, source, k565, 4);
    EXPECT_EQ(WordAt(w565, 0), 0xF800);
    EXPECT_EQ(WordAt(w565, 1), (1 << 11) | (1 << 5) | 1);
}

TEST(PixelConversion, PairsWithoutAConversionLeaveTheDestinationUntouched)
{
    struct Case {
        int width, height, from, to;
    };
    // Paletted or 5-6-5 to 24-bit, codes 0 and 5 on either side, zero width or height and a
    // negative width must each leave all 64 bytes at 0xAB.
    const Case cases[] = {
        {2, 2, kPaletted, k24}, {2, 2, k565, k24}, {2, 2, 0, kPaletted}, {2, 2, 5, k565},
        {2, 2, kPaletted, 0},   {0, 2, kPaletted, k565}, {2, 0, k565, kPaletted}, {-1, 2, k24, k565},
    };
    const std::vector<uint8_t> source(64, 0x55);
    for (const Case& c : cases) {
        const std::vector<uint8_t> destination = Convert(c.width, c.height, c.from, source, c.to, 64, 0xAB);
        EXPECT_EQ(destination, std::vector<uint8_t>(64, 0xAB)) << c.from << "->" << c.to;
    }
}

TEST(PixelConversion, OnlyTheLowByteOfEachTypeCounts)
{
    // Bits above the low byte of each code are ignored, so this gives the same word for index 11
    // as the first test.
    const std::vector<uint8_t> out = Convert(1, 1, 0x100 | kPaletted, {11}, 0x7700 | k565, 2);
    EXPECT_EQ(WordAt(out, 0), 0x1041);
}

// Conversions to palette indices use the same matcher as MatchRGB, pixel by
// pixel in row order, cache included.
TEST(PixelConversion, ToIndicesAgreesWithThePlainRulesAndSharesTheCache)
{
    // One matcher serves every comparison below, so its cache carries over between images exactly
    // as the library's must.
    ReferenceMatcher reference;
    std::mt19937 random(99);
    const int width = 37;
    const int height = 23;

    std::vector<uint8_t> words565(width * height * 2);
    std::vector<uint8_t> words555(width * height * 2);
    for (size_t i = 0; i < words565.size(); ++i) {
        words565[i] = static_cast<uint8_t>(random());
        words555[i] = static_cast<uint8_t>(random());
    }
    const std::vector<uint8_t> from565 = Convert(width, height, k565, words565, kPaletted, width * height);
    for (int i = 0; i < width * height; ++i) {
        const uint16_t v = WordAt(words565, i);
        // Widens each field by a plain left shift, so 5-bit 31 becomes 248 and 6-bit 63 becomes
        // 252.
        const Rgb c{((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3};
        ASSERT_EQ(from565[i], reference.Match(ColourValue(c))) << i;
    }
    const std::vector<uint8_t> from555 = Convert(width, height, k555, words555, kPaletted, width * height);
    for (int i = 0; i < width * height; ++i) {
        const uint16_t v = WordAt(words555, i);
        const Rgb c{((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3};
        ASSERT_EQ(from555[i], reference.Match(ColourValue(c))) << i;
    }
    // A gradient, so that neighbours fall within the cache's tolerance.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> rows(stride * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rows[y * stride + x * 3];
            p[0] = static_cast<uint8_t>(x * 6);
            p[1] = static_cast<uint8_t>(y * 11);
            // Blue steps by 6 along a row and green by 11 down the rows, keeping neighbours close;
            // red varies between 120 and 124.
            p[2] = static_cast<uint8_t>(random() % 5 + 120);
        }
    const std::vector<uint8_t> from24 = Convert(width, height, k24, rows, kPaletted, width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Output row y comes from stored row height-1-y, and the colour is rebuilt as red,
            // green, blue from bytes 2, 1, 0.
            const uint8_t* p = &rows[(height - 1 - y) * stride + x * 3];
            ASSERT_EQ(from24[y * width + x], reference.Match(ColourValue({p[2], p[1], p[0]}))) << x << "," << y;
        }
    // After the three images, MatchRGB must still agree with the reference, so the library's cache
    // has to be in the same state.
    const uint32_t next = ColourValue({90, 200, 30});
    EXPECT_EQ(corvisk::MatchRGB(next), reference.Match(next));
}
