/*
 * Tests the encoder and decoder of an image clipboard block. The block is a 4-byte count, then one
 * record per image: a 1-byte depth, 2-byte width and height, a 4-byte pixel byte count, and that
 * many pixel bytes, all little-endian. EncodeImagesBlock takes bitmap pointers and refuses any
 * image that cannot make a valid record. DecodeImagesBlock returns bitmaps only for a whole,
 * consistent block. The helpers build blocks byte by byte, so the decoder can be fed counts,
 * headers and lengths that disagree.
 */
#include "sprite_file_editor/images_clipboard_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

using frambly::DecodeImagesBlock;
using frambly::EncodeImagesBlock;

namespace {

// Appends the low `bytes` bytes of value, least significant first. For example, Put(out, 0x0203,
// 2) appends 0x03 then 0x02.
void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A record header as the block carries it, then `pixelBytes` bytes of pixels.
std::string Record(int depth, int width, int height, int32_t byteCount, size_t pixelBytes)
{
    std::string out;
    Put(out, uint32_t(depth), 1);
    Put(out, uint32_t(width), 2);
    Put(out, uint32_t(height), 2);
    Put(out, uint32_t(byteCount), 4);
    // Pixel contents vary by position only; the cases turn on how many bytes follow.
    for (size_t i = 0; i < pixelBytes; ++i)
        out.push_back(char(i * 7 + 1));
    return out;
}

// The count is written separately from the records, so a case can make the two disagree.
std::string Block(int32_t count, std::initializer_list<std::string> records)
{
    std::string out;
    Put(out, uint32_t(count), 4);
    for (const auto& record : records)
        out += record;
    return out;
}

media::Bitmap Image(int16_t depth, int16_t width, int16_t height, std::vector<uint8_t> pixels)
{
    media::Bitmap image;
    image.SetBitsPerPixel(depth);
    image.SetWidth(width);
    image.SetHeight(height);
    image.SetPixelArray(std::move(pixels));
    return image;
}

} // namespace

TEST(ImagesClipboardBlock, EncodesTheRecordsInOrderAndDecodesThemBack)
{
    const media::Bitmap paletted = Image(8, 3, 2, {1, 2, 3, 4, 5, 6});
    const media::Bitmap words = Image(16, 1, 2, {0x1F, 0xF8, 0xE0, 0x07});
    // The records follow the order of the pointers: the 8-bit image first, then the 16-bit one at
    // two bytes per pixel.
    const auto block = EncodeImagesBlock({&paletted, &words});
    ASSERT_TRUE(block);
    // 4 + (9 + 6) + (9 + 4) bytes.
    EXPECT_EQ(*block, Block(2, {std::string("\x08\x03\x00\x02\x00\x06\x00\x00\x00\x01\x02\x03\x04\x05\x06", 15),
                                std::string("\x10\x01\x00\x02\x00\x04\x00\x00\x00\x1F\xF8\xE0\x07", 13)}));
    // Decoding must give back bitmaps equal to the two originals, in the same order.
    const auto images = DecodeImagesBlock(*block);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 2u);
    EXPECT_EQ((*images)[0], paletted);
    EXPECT_EQ((*images)[1], words);
}

TEST(ImagesClipboardBlock, RefusesImagesThatCannotMakeARecord)
{
    // These are refused in turn: a zero width, a 15-bit 2×2 image that needs 8 pixel bytes but has
    // 3, a 24-bit depth, and an empty list.
    const media::Bitmap noWidth = Image(8, 0, 2, {});
    const media::Bitmap shortPixels = Image(15, 2, 2, {1, 2, 3});
    const media::Bitmap deep = Image(24, 1, 1, {1, 2, 3, 0});
    EXPECT_FALSE(EncodeImagesBlock({}));
    EXPECT_FALSE(EncodeImagesBlock({&noWidth}));
    EXPECT_FALSE(EncodeImagesBlock({&shortPixels}));
    EXPECT_FALSE(EncodeImagesBlock({&deep}));
}

struct BlockCase {
    const char* name;
    std::string block;
    bool valid;
};

// gtest finds this through argument-dependent lookup and prints the case name instead of raw block
// bytes.
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class ImagesClipboardBlockDecode : public testing::TestWithParam<BlockCase> {};

// Each case only checks whether the decoder accepts or refuses the block.
TEST_P(ImagesClipboardBlockDecode, TakesOnlyWholeValidBlocks)
{
    const auto images = DecodeImagesBlock(GetParam().block);
    EXPECT_EQ(images.has_value(), GetParam().valid);
}

// The cases show the rules. Pixel bytes must equal width × height × bytes per pixel, one for depth
// 8 and two for 15 or 16, so 2×2 at depth 8 with 3 bytes fails. The count must be 1..32767 and
// match the records exactly, with nothing left over. Height 0xFFFF is -1 as a signed 16-bit value,
// and -4 is 4 × -1, yet the block is refused. For 32767 × 32767 × 2, the product 2147352578 still
// fits a positive int32, but only 16 bytes follow.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ImagesClipboardBlockDecode,
    testing::Values(
        BlockCase{"Depth8", Block(1, {Record(8, 3, 2, 6, 6)}), true},
        BlockCase{"Depth15", Block(1, {Record(15, 2, 2, 8, 8)}), true},
        BlockCase{"Depth16", Block(2, {Record(16, 1, 1, 2, 2), Record(16, 2, 1, 4, 4)}), true},
        BlockCase{"CountZero", Block(0, {}), false},
        BlockCase{"CountNegative", Block(-1, {Record(8, 1, 1, 1, 1)}), false},
        BlockCase{"CountPastASprite", Block(32768, {Record(8, 1, 1, 1, 1)}), false},
        BlockCase{"CountHigherThanRecords", Block(3, {Record(8, 1, 1, 1, 1)}), false},
        BlockCase{"TrailingBytes", Block(1, {Record(8, 1, 1, 1, 1), "x"}), false},
        BlockCase{"ShortCount", std::string("\x01\x00", 2), false},
        BlockCase{"ShortHeader", Block(1, {Record(8, 1, 1, 1, 1).substr(0, 5)}), false},
        BlockCase{"ShortPixels", Block(1, {Record(8, 4, 4, 16, 15)}), false},
        BlockCase{"BadDepth24", Block(1, {Record(24, 1, 1, 3, 3)}), false},
        BlockCase{"BadDepth0", Block(1, {Record(0, 1, 1, 0, 0)}), false},
        BlockCase{"WidthZero", Block(1, {Record(8, 0, 4, 0, 0)}), false},
        BlockCase{"HeightNegative", Block(1, {Record(8, 4, 0xFFFF, -4, 0)}), false},
        BlockCase{"CountDisagreesWithSides", Block(1, {Record(8, 2, 2, 3, 3)}), false},
        BlockCase{"HugeSidesAndCount", Block(1, {Record(16, 32767, 32767, int32_t(2147352578u), 16)}), false},
        BlockCase{"NegativeByteCount", Block(1, {Record(16, 2, 2, -8, 0)}), false}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });
