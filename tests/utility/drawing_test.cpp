/*
 * Draws images through the library with a QPainter onto an RGB32 canvas filled with one colour,
 * then checks the pixels. Eight-bit images must show the reference palette colours in place, and
 * 16-bit images in both packed layouts must match in their top five bits. The scaled call must
 * stretch the whole source into the target rectangle. A null or unbegun painter must raise exactly
 * one recorded message box, while an unknown type or a zero size draws and reports nothing.
 */
#include "reference_palette.h"

#include "utility/corvisk_binding.h"

#include "message_recorder.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using corvisktest::ExpectedPalette;
using corvisktest::Rgb;

namespace {

// Fill of every canvas; pixels outside the drawn area must still equal it.
constexpr QRgb kBackground = 0xFF123456;

QImage Canvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(kBackground);
    return canvas;
}

// Drops alpha so canvas pixels compare with palette Rgb values.
Rgb At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// Widened back from a 16-bit word as the screen shows it: only the top bits
// are compared.
Rgb Top5(const Rgb& c)
{
    // For example 0xF800 in 565 compares as {31, 0, 0} whatever low bits the widening filled in.
    return {c.red >> 3, c.green >> 3, c.blue >> 3};
}

} // namespace

TEST(DrawingBitmapXY, EightBitPixelsShowThePaletteColoursAtTheirPlace)
{
    // Width 3: each row padded by one byte on the way to the screen.
    const std::vector<uint8_t> indices = {0, 11, 12, 13, 100, 242};
    QImage canvas = Canvas(8, 6);
    {
        // The painter lives in its own scope so painting ends before the canvas is read.
        QPainter painter(&canvas);
        // At x 2, y 3 the 3 x 2 image covers columns 2 to 4 and rows 3 to 4.
        EXPECT_TRUE(corvisk::DrawBitmapXY(&painter, 2, 3, corvisk::kImagePaletted, 3, 2, indices.data()));
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(canvas, 2 + x, 3 + y), ExpectedPalette()[indices[y * 3 + x]]) << x << "," << y;
    EXPECT_EQ(At(canvas, 2, 3), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(canvas, 3, 3), (Rgb{16, 8, 8}));
    // Column 1, column 5 and row 5 border the image and must stay background.
    EXPECT_EQ(canvas.pixel(1, 3), kBackground);
    EXPECT_EQ(canvas.pixel(5, 3), kBackground);
    EXPECT_EQ(canvas.pixel(2, 5), kBackground);
}

TEST(DrawingBitmapXY, EveryIndexDrawsItsBuiltInColour)
{
    std::vector<uint8_t> indices(256);
    for (int i = 0; i < 256; ++i)
        indices[i] = static_cast<uint8_t>(i);
    // Index i lands at column i % 16, row i / 16.
    QImage canvas = Canvas(16, 16);
    {
        QPainter painter(&canvas);
        corvisk::DrawBitmapXY(&painter, 0, 0, corvisk::kImagePaletted, 16, 16, indices.data());
    }
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(At(canvas, i % 16, i / 16), ExpectedPalette()[i]) << i;
}

TEST(DrawingBitmapXY, SixteenBitPixelsInBothLayouts)
{
    // Width 2: 4 bytes per row, a straight copy. Red, green / blue, white.
    struct Case {
        int type;
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        {corvisk::kImage565, {0xF800, 0x07E0, 0x001F, 0xFFFF}},
        {corvisk::kImage555, {0x7C00, 0x03E0, 0x001F, 0x7FFF}},
    };
    // Pixel order per case: top-left, top-right, bottom-left, bottom-right.
    const Rgb expected[] = {{31, 0, 0}, {0, 31, 0}, {0, 0, 31}, {31, 31, 31}};
    for (const Case& c : cases) {
        QImage canvas = Canvas(2, 2);
        {
            QPainter painter(&canvas);
            corvisk::DrawBitmapXY(&painter, 0, 0, c.type, 2, 2, c.words.data());
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Top5(At(canvas, i % 2, i / 2)), expected[i]) << "type " << c.type << " pixel " << i;
    }
}

TEST(DrawingBitmapXYScale, StretchesTheWholeImageIntoTheRectangle)
{
    // 32 x 16: four quadrants of indices 11, 12, 13, 100.
    std::vector<uint8_t> indices(32 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            indices[y * 32 + x] = static_cast<uint8_t>(y < 8 ? (x < 16 ? 11 : 12) : (x < 16 ? 13 : 100));
    QImage canvas = Canvas(80, 80);
    {
        QPainter painter(&canvas);
        // A 32 x 16 source stretched to 64 x 64 at (8, 8) doubles the width and quadruples the
        // height. The top-left quadrant covers 8 to 39 both ways, the bottom-right starts at 40,
        // and 71 is the last drawn pixel.
        corvisk::DrawBitmapXYScale(&painter, 8, 8, 64, 64, corvisk::kImagePaletted, 32, 16, indices.data());
    }
    const auto& palette = ExpectedPalette();
    EXPECT_EQ(At(canvas, 8, 8), palette[11]);
    EXPECT_EQ(At(canvas, 71, 8), palette[12]);
    EXPECT_EQ(At(canvas, 8, 71), palette[13]);
    EXPECT_EQ(At(canvas, 71, 71), palette[100]);
    EXPECT_EQ(At(canvas, 39, 39), palette[11]);
    EXPECT_EQ(At(canvas, 40, 40), palette[100]);
    EXPECT_EQ(canvas.pixel(7, 8), kBackground);
    EXPECT_EQ(canvas.pixel(72, 72), kBackground);
}

TEST(DrawingBitmapXY, AFailedDrawShowsOneBoxTitledWithTheLibrarysName)
{
    const std::vector<uint8_t> pixels(4, 11);
    platform::MessageRecorder recorder;
    QImage canvas = Canvas(4, 4);
    // A default QPainter has no device, so it acts as a painter never begun.
    QPainter notBegun;
    struct Case {
        QPainter* painter;
        bool scaled;
        const char* text;
    };
    // Null and unbegun painters must give the same text for each call; only the named call differs
    // between the plain and scaled cases.
    const Case cases[] = {
        {nullptr, false, "An error occurred while calling SetDIBitsToDevice: 6"},
        {&notBegun, false, "An error occurred while calling SetDIBitsToDevice: 6"},
        {nullptr, true, "An error occurred while calling StretchDIBits: 6"},
        {&notBegun, true, "An error occurred while calling StretchDIBits: 6"},
    };
    for (const Case& c : cases) {
        // Cleared per case so exactly one message is counted for each failing call.
        recorder.Clear();
        if (c.scaled)
            corvisk::DrawBitmapXYScale(c.painter, 0, 0, 4, 4, corvisk::kImagePaletted, 2, 2, pixels.data());
        else
            corvisk::DrawBitmapXY(c.painter, 0, 0, corvisk::kImagePaletted, 2, 2, pixels.data());
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(recorder.Last().text, c.text);
        EXPECT_EQ(recorder.Last().title, "Corvisk");
        EXPECT_EQ(recorder.Last().icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(recorder.Last().buttons, platform::MessageButtons::OK);
    }
}

TEST(DrawingBitmapXY, AnImageOfNoKnownTypeOrNoSizeDrawsNothingAndSaysNothing)
{
    const std::vector<uint8_t> pixels(64, 200);
    platform::MessageRecorder recorder;
    QImage canvas = Canvas(4, 4);
    {
        QPainter painter(&canvas);
        // Type 0, the 24-bit type and a zero width or height are each rejected without drawing or
        // a message.
        corvisk::DrawBitmapXY(&painter, 0, 0, 0, 2, 2, pixels.data());
        corvisk::DrawBitmapXY(&painter, 0, 0, corvisk::kImage24Bit, 2, 2, pixels.data());
        corvisk::DrawBitmapXY(&painter, 0, 0, corvisk::kImagePaletted, 0, 2, pixels.data());
        corvisk::DrawBitmapXYScale(&painter, 0, 0, 4, 4, 0, 2, 2, pixels.data());
        corvisk::DrawBitmapXYScale(&painter, 0, 0, 4, 4, corvisk::kImage565, 2, 0, pixels.data());
    }
    EXPECT_TRUE(recorder.Empty());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, y), kBackground);
}
