/*
 * Tests the plain state of media::Bitmap, without the palette or the corvisk binding: the empty
 * default, bytes per pixel derived from the depth, allocating zeroed pixel bytes for the current
 * size, size setters leaving the bytes alone, row flipping, and pixels handed out as copies.
 */
#include "core/media/bitmap.h"
#include "media_test_support.h"

#include <gtest/gtest.h>

namespace {

using media::Bitmap;
using mediatest::Pixels;

TEST(Bitmap, NewImageIsEmpty)
{
    const Bitmap image;
    EXPECT_EQ(image.BitsPerPixel(), 0);
    EXPECT_EQ(image.BytesPerPixel(), 0);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_TRUE(image.GetPixelArray().empty());
}

TEST(Bitmap, BytesPerPixelRoundsBitsUp)
{
    // The depth rounds up to whole bytes, so 15 bits need 2.
    const std::pair<int16_t, int32_t> cases[] = {{0, 0}, {8, 1}, {15, 2}, {16, 2}, {24, 3}};
    for (const auto& [bits, bytes] : cases) {
        Bitmap image;
        image.SetBitsPerPixel(bits);
        EXPECT_EQ(image.BytesPerPixel(), bytes) << bits << " bits";
    }
}

TEST(Bitmap, AllocateGivesZeroBytesForTheDepth)
{
    // Allocation is width times height times bytes per pixel, with no row padding: 3 x 2 at 2
    // bytes gives 12, and at 1 byte gives 6 rather than 8.
    const std::pair<int16_t, size_t> cases[] = {{16, 12}, {15, 12}, {8, 6}};
    for (const auto& [bits, bytes] : cases) {
        Bitmap image = mediatest::Image(bits, 3, 2, {});
        image.AllocatePixelArray();
        EXPECT_EQ(image.GetPixelArray(), std::vector<uint8_t>(bytes, 0)) << bits << " bits";
    }
}

TEST(Bitmap, AllocateWithoutAPositiveSizeKeepsTheOldBytes)
{
    // A zero or negative width or height leaves the existing bytes in place.
    const std::pair<int16_t, int16_t> sizes[] = {{0, 2}, {3, 0}, {-1, 2}, {3, -4}};
    for (const auto& [width, height] : sizes) {
        Bitmap image = mediatest::Image(8, width, height, Pixels({7, 8, 9}));
        image.AllocatePixelArray();
        EXPECT_EQ(image.GetPixelArray(), Pixels({7, 8, 9})) << width << " x " << height;
    }
}

TEST(Bitmap, SettingTheSizeLeavesThePixelBytes)
{
    Bitmap image = mediatest::Image(8, 3, 2, {});
    image.AllocatePixelArray();
    image.SetWidth(10);
    image.SetHeight(10);
    image.SetBitsPerPixel(16);
    // Changing size and depth afterwards does not reallocate, so the array keeps its 6 bytes until
    // AllocatePixelArray runs again.
    EXPECT_EQ(image.GetPixelArray().size(), 6u);
}

TEST(Bitmap, FlipReversesTheRows)
{
    Bitmap image = mediatest::Image(8, 3, 2, Pixels({1, 2, 3, 4, 5, 6}));
    image.FlipPixelArray();
    // Each row is width times bytes per pixel long, so rows 1, 2, 3 and 4, 5, 6 swap, and a single
    // row stays unchanged.
    EXPECT_EQ(image.GetPixelArray(), Pixels({4, 5, 6, 1, 2, 3}));

    Bitmap row = mediatest::Image(8, 4, 1, Pixels({1, 2, 3, 4}));
    row.FlipPixelArray();
    EXPECT_EQ(row.GetPixelArray(), Pixels({1, 2, 3, 4}));
}

TEST(Bitmap, FlipOfALargeImageMovesEveryRow)
{
    const int16_t width = 300;
    const int16_t height = 200;
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i / width); // every byte names its row
    Bitmap image = mediatest::Image(8, width, height, pixels);
    image.FlipPixelArray();
    const std::vector<uint8_t> flipped = image.GetPixelArray();
    ASSERT_EQ(flipped.size(), pixels.size());
    // After the flip, row r holds the bytes of row height - 1 - r; this is checked for the first,
    // the second, a middle and the last row.
    for (int row : {0, 1, 100, 199})
        EXPECT_EQ(flipped[size_t(row) * width + 17], uint8_t(height - 1 - row)) << "row " << row;
}

TEST(Bitmap, FlipZeroesBytesBeyondTheImage)
{
    Bitmap image = mediatest::Image(8, 2, 1, Pixels({1, 2, 9, 9}));
    image.FlipPixelArray();
    // Only the 2 bytes of the 2 x 1 image keep their values; the two bytes past it become zero
    // while the length stays 4.
    EXPECT_EQ(image.GetPixelArray(), Pixels({1, 2, 0, 0}));
}

TEST(Bitmap, ReturnedPixelsAreACopy)
{
    Bitmap image = mediatest::Image(8, 2, 1, Pixels({1, 2}));
    std::vector<uint8_t> pixels;
    // The overload that fills a caller's vector gives a copy, so changing it leaves the image's
    // bytes as they were.
    image.GetPixelArray(pixels);
    pixels[0] = 99;
    EXPECT_EQ(image.GetPixelArray(), Pixels({1, 2}));
}

} // namespace
