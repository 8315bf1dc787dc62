/*
 * Tests building and reading packed DIB blocks: a 40-byte BITMAPINFOHEADER, an optional colour
 * table, then rows padded to four bytes and stored bottom first. BuildPackedDib turns paletted,
 * 565 and 555 images into such blocks. LayOutPackedDib writes a block from a per-row callback, so
 * the tests can make blocks that another program might put on the clipboard. ReadDibInfo,
 * ReadDibPixels and ReadDibPalette are checked on well-formed blocks and on deliberately damaged
 * ones, which must be refused without writing anything.
 */
#include "utility/built_in_palette.h"
#include "utility/corvisk.h"
#include "utility/packed_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using corvisk::DibBlock;

namespace {

// Little-endian read. The top byte is cast to uint32_t first, so a value of 128 or more is not
// shifted into the sign bit of an int.
uint32_t U32(const DibBlock& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t U16(const DibBlock& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Little-endian write of v at offset at.
void Put32(DibBlock& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 24-bit bitmap of width 3 and height 2 (stride 12), as another program
// would put it: rows stored bottom first.
DibBlock TwentyFourBitBlock()
{
    const std::vector<uint8_t> image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // The callback gets the row index y and fills the 9 pixel bytes of that row. The null table
    // means no palette is laid out.
    DibBlock block = *corvisk::LayOutPackedDib(24, 3, 2, nullptr, [&](int y, uint8_t* out) {
        std::memcpy(out, image.data() + y * 9, 9);
    });
    return block;
}

} // namespace

TEST(PackedDib, AnEightBitImageCarriesThePaletteAndItsRowsBottomFirst)
{
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};
    const auto block = corvisk::BuildPackedDib(corvisk::kImagePaletted, 3, 2, pixels.data());
    ASSERT_TRUE(block);
    // 40 header bytes, 8 pixel bytes (two rows of 3 padded to 4), and 1024 bytes for a 256-entry
    // table of 4 bytes each.
    ASSERT_EQ(block->size(), 40u + 8u + 1024u);
    EXPECT_EQ(U32(*block, 0), 40u);
    EXPECT_EQ(U32(*block, 4), 3u);
    EXPECT_EQ(U32(*block, 8), 2u);
    EXPECT_EQ(U16(*block, 12), 1);
    EXPECT_EQ(U16(*block, 14), 8);
    EXPECT_EQ(U32(*block, 16), 0u);
    // Pixel data size: 2 rows times a stride of 4.
    EXPECT_EQ(U32(*block, 20), 8u);
    EXPECT_EQ(U32(*block, 24), 3000u);
    EXPECT_EQ(U32(*block, 28), 3000u);
    EXPECT_EQ(U32(*block, 32), 256u);
    EXPECT_EQ(U32(*block, 36), 0u);
    EXPECT_EQ(std::memcmp(block->data() + 40, corvisk::BuiltInPalette().data(), 1024), 0);
    // The pixels start at 40 + 1024. The second image row (4,5,6) comes first, and each row ends
    // with one padding zero.
    EXPECT_EQ(std::vector<uint8_t>(block->begin() + 1064, block->end()), (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
}

TEST(PackedDib, ASixteenBitPixelBecomesThreeBytesPaddedToFour)
{
    const uint8_t white565[] = {0xFF, 0xFF};
    const auto block = corvisk::BuildPackedDib(corvisk::kImage565, 1, 1, white565);
    ASSERT_TRUE(block);
    // A 1024-byte zero area still follows, even though the colour count at offset 32 is 0.
    ASSERT_EQ(block->size(), 40u + 4u + 1024u);
    EXPECT_EQ(U16(*block, 14), 24);
    EXPECT_EQ(U32(*block, 20), 4u);
    EXPECT_EQ(U32(*block, 32), 0u);
    // 0xFFFF in 565 gives 31 << 3 = 248 for red and blue and 63 << 2 = 252 for green. The fourth
    // byte is row padding.
    EXPECT_EQ(std::vector<uint8_t>(block->begin() + 40, block->begin() + 44), (std::vector<uint8_t>{248, 252, 248, 0}));
    EXPECT_EQ(std::vector<uint8_t>(block->begin() + 44, block->end()), std::vector<uint8_t>(1024, 0));

    const uint8_t white555[] = {0xFF, 0x7F};
    const auto block555 = corvisk::BuildPackedDib(corvisk::kImage555, 1, 1, white555);
    EXPECT_EQ(std::vector<uint8_t>(block555->begin() + 40, block555->begin() + 43), (std::vector<uint8_t>{248, 248, 248}));
}

TEST(PackedDib, OnlyImagesOfTheThreeTypesWithASizeAreBuilt)
{
    const uint8_t pixels[16] = {};
    EXPECT_FALSE(corvisk::BuildPackedDib(0, 1, 1, pixels));
    EXPECT_FALSE(corvisk::BuildPackedDib(corvisk::kImage24Bit, 1, 1, pixels));
    EXPECT_FALSE(corvisk::BuildPackedDib(corvisk::kImagePaletted, 0, 1, pixels));
    EXPECT_FALSE(corvisk::BuildPackedDib(corvisk::kImagePaletted, 1, -1, pixels));
    // Width times height would overflow, so the image is refused.
    EXPECT_FALSE(corvisk::BuildPackedDib(corvisk::kImage565, 0x7FFFFFFF, 0x7FFFFFFF, pixels));
    EXPECT_FALSE(corvisk::BuildPackedDib(corvisk::kImagePaletted, 1, 1, nullptr));
}

TEST(PackedDib, ATwentyFourBitBitmapReadsBottomRowFirstWithoutGaps)
{
    const DibBlock block = TwentyFourBitBlock();
    int16_t bits = 0;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(corvisk::ReadDibInfo(block, bits, width, height));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The four trailing 0xEE guard bytes show that exactly 18 bytes are written.
    std::vector<uint8_t> pixels(18 + 4, 0xEE);
    ASSERT_TRUE(corvisk::ReadDibPixels(block, pixels.data()));
    // The stored first row (image row 1, bytes 10 to 18) comes out first, and rows follow at 9
    // bytes each with the padding dropped.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                            0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(PackedDib, AnEightBitBitmapReadsAsItsTablesColours)
{
    uint8_t table[1024] = {};
    const uint8_t colours[] = {10, 20, 30, 0, 40, 50, 60, 0};
    std::memcpy(table, colours, sizeof colours);
    // Width 2, height 1. Table entry 0 is 10,20,30 and entry 1 is 40,50,60, and the row holds
    // indices 1 then 0.
    const DibBlock block = *corvisk::LayOutPackedDib(8, 2, 1, table, [](int, uint8_t* out) {
        out[0] = 1;
        out[1] = 0;
    });
    int16_t bits = 0;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(corvisk::ReadDibInfo(block, bits, width, height));
    // An 8-bit block is reported as 24 bits, because the reader expands indices into table
    // colours.
    EXPECT_EQ(bits, 24);
    std::vector<uint8_t> pixels(6);
    ASSERT_TRUE(corvisk::ReadDibPixels(block, pixels.data()));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{40, 50, 60, 10, 20, 30}));
    std::vector<uint8_t> palette(1024);
    ASSERT_TRUE(corvisk::ReadDibPalette(block, palette.data()));
    EXPECT_EQ(std::memcmp(palette.data(), table, 1024), 0);
}

TEST(PackedDib, BlocksTheReadersDoNotDescribeAreRefused)
{
    struct Case {
        const char* what;
        void (*damage)(DibBlock&);
    };
    // Each case damages a fresh 24-bit block. "Rows cut short" leaves 23 bytes where two 12-byte
    // rows need 24.
    const Case cases[] = {
        {"shorter than a header", [](DibBlock& b) { b.resize(39); }},
        {"header size beyond the block", [](DibBlock& b) { Put32(b, 0, 100000); }},
        {"header size below 40", [](DibBlock& b) { Put32(b, 0, 12); }},
        {"rows cut short", [](DibBlock& b) { b.resize(40 + 23); }},
        {"colour masks", [](DibBlock& b) { Put32(b, 16, 3); }},
        {"four bits per pixel", [](DibBlock& b) { b[14] = 4; }},
        {"negative width", [](DibBlock& b) { Put32(b, 4, uint32_t(-3)); }},
        {"huge height", [](DibBlock& b) { Put32(b, 8, 0x7FFFFFFF); }},
        {"huge width", [](DibBlock& b) { Put32(b, 4, 0x7FFFFFFF); }},
        {"no width and the most rows", [](DibBlock& b) { Put32(b, 4, 0); Put32(b, 8, 0x7FFFFFFF); }},
        {"no rows", [](DibBlock& b) { Put32(b, 8, 0); }},
        {"8 bits with a short table", [](DibBlock& b) { b[14] = 8; Put32(b, 32, 16); }},
        {"8 bits without room for its table", [](DibBlock& b) { b.resize(40 + 24); b[14] = 8; }},
    };
    for (const Case& c : cases) {
        DibBlock block = TwentyFourBitBlock();
        c.damage(block);
        std::vector<uint8_t> pixels(64, 0xEE);
        EXPECT_FALSE(corvisk::ReadDibPixels(block, pixels.data())) << c.what;
        // A refused read leaves the output buffer untouched.
        EXPECT_EQ(pixels, std::vector<uint8_t>(64, 0xEE)) << c.what;
    }
}

TEST(PackedDib, TheInfoNeedsOnlyAHeader)
{
    DibBlock block = TwentyFourBitBlock();
    // A negative height marks the rows as stored top-down.
    Put32(block, 8, uint32_t(-2)); // top-down
    int16_t bits = 0;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(corvisk::ReadDibInfo(block, bits, width, height));
    EXPECT_EQ(height, 2);
    // Height 0x80000000 has no positive counterpart. The other pairs are zero width with the
    // largest height, zero height, and negative width.
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{3, 0x80000000u}, {0, 0x7FFFFFFF}, {3, 0},
                               {uint32_t(-3), 2}}) {
        Put32(block, 4, w);
        Put32(block, 8, h);
        EXPECT_FALSE(corvisk::ReadDibInfo(block, bits, width, height)) << w << " x " << int32_t(h);
    }
    block.resize(39);
    EXPECT_FALSE(corvisk::ReadDibInfo(block, bits, width, height));
}

TEST(PackedDib, ATopDownBitmapGivesNoRows)
{
    DibBlock block = TwentyFourBitBlock();
    Put32(block, 8, uint32_t(-2));
    std::vector<uint8_t> pixels(18, 0xEE);
    // A top-down block is accepted but nothing is written.
    EXPECT_TRUE(corvisk::ReadDibPixels(block, pixels.data()));
    EXPECT_EQ(pixels, std::vector<uint8_t>(18, 0xEE));
}

TEST(PackedDib, ThePaletteReadStaysWithinTheBlockAndTheTable)
{
    std::vector<uint8_t> palette(2048, 0xEE);
    DibBlock block = TwentyFourBitBlock(); // 24 bits, no colours used: no table
    EXPECT_FALSE(corvisk::ReadDibPalette(block, palette.data()));
    // More than 256 entries are refused.
    Put32(block, 32, 257);
    EXPECT_FALSE(corvisk::ReadDibPalette(block, palette.data()));
    Put32(block, 32, 2);
    block[14] = 8;
    // Two entries are 8 bytes, so palette[8] keeps its guard value.
    ASSERT_TRUE(corvisk::ReadDibPalette(block, palette.data()));
    EXPECT_EQ(palette[8], 0xEE);
    // 44 bytes hold one entry but two are declared.
    block.resize(44);
    EXPECT_FALSE(corvisk::ReadDibPalette(block, palette.data()));
    block = TwentyFourBitBlock();
    // With the colour count still 0, one bit per pixel implies a 2-entry, 8-byte table, and only 7
    // bytes follow the header.
    block[14] = 1; // 2 entries implied
    block.resize(47);
    EXPECT_FALSE(corvisk::ReadDibPalette(block, palette.data()));
}
