/*
 * Draws bitmaps onto a small white Qt canvas and checks where the pixels land, that drawing does
 * not scale them, and that images with nothing drawable leave the canvas white.
 */
#include "core/media/bitmap.h"
#include "media_test_support.h"

#include "utility/corvisk_binding.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using mediatest::Image;

QImage DrawnOnWhite(const media::Bitmap& image, int x, int y)
{
    QImage canvas(6, 6, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    image.Draw(&painter, x, y);
    // The painter must end before the canvas is returned, so that all drawing reaches the image.
    painter.end();
    return canvas;
}

TEST(BitmapDraw, DrawsUnscaledAtTheGivenCorner)
{
    ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError();
    const QImage canvas = DrawnOnWhite(Image(16, 2, 1, mediatest::Words({0xF800, 0x001F})), 2, 3);
    // The widening of 5-bit fields is the drawing library's; the place is ours.
    const QRgb red = canvas.pixel(2, 3);
    const QRgb blue = canvas.pixel(3, 3);
    EXPECT_TRUE(qRed(red) >= 248 && qGreen(red) == 0 && qBlue(red) == 0) << std::hex << red;
    EXPECT_TRUE(qRed(blue) == 0 && qGreen(blue) == 0 && qBlue(blue) >= 248) << std::hex << blue;
    // The pixels to the right of and below the two drawn pixels stay white, so the 2 x 1 image
    // covers exactly two canvas pixels.
    EXPECT_EQ(canvas.pixel(4, 3), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(2, 4), qRgb(255, 255, 255));
}

TEST(BitmapDraw, ImagesWithoutDrawablePixelsDrawNothing)
{
    ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError();
    // A 24-bit image, an 8-bit one with one byte for four pixels, and an empty one must each leave
    // the top-left pixel white.
    const media::Bitmap cases[] = {
        Image(24, 1, 1, mediatest::Pixels({0, 0, 0, 0})),
        Image(8, 2, 2, mediatest::Pixels({0})), // fewer bytes than pixels
        Image(8, 0, 0, {}),
    };
    for (const media::Bitmap& image : cases) {
        const QImage canvas = DrawnOnWhite(image, 0, 0);
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    }
}

} // namespace
