/*
 * Tests for copying images to the clipboard and pasting them back. A copy writes a private
 * "FramblyImages" block through the corvisk binding, plus a plain bitmap when there is a single
 * image. A paste prefers the block, falls back to a bitmap from another program, and reports
 * through source why nothing came back. PutPrivateBlock writes raw bytes under the private format,
 * so malformed blocks can be fed straight to the paste path.
 */
#include "sprite_file_editor/image_clipboard.h"

#include "utility/corvisk_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace frambly;

namespace {

// Builds a bitmap from a depth, a size and raw pixel bytes; nothing checks that the bytes fit the
// size.
media::Bitmap Image(int16_t depth, int16_t width, int16_t height, std::vector<uint8_t> pixels)
{
    media::Bitmap image;
    image.SetBitsPerPixel(depth);
    image.SetWidth(width);
    image.SetHeight(height);
    image.SetPixelArray(std::move(pixels));
    return image;
}

// Puts bytes on the clipboard under the private format, as another instance would.
void PutPrivateBlock(const std::string& bytes)
{
    // Clearing first removes any bitmap or text left by an earlier test, so only the block is
    // offered.
    QGuiApplication::clipboard()->clear();
    // Each corvisk call returns 1 on success; any other value ends this helper with a fatal
    // failure.
    ASSERT_EQ(corvisk::StartClipboardCopy("FramblyImages", 0), 1);
    ASSERT_EQ(corvisk::AddToClipboard(bytes.data(), int32_t(bytes.size())), 1);
    ASSERT_EQ(corvisk::FinishClipboardCopy(), 1);
}

class ImageClipboard : public testing::Test {
protected:
    // Every test needs the binding loaded; when it is not, the test stops and shows the load
    // error.
    void SetUp() override { ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError(); }
};

} // namespace

TEST_F(ImageClipboard, OneImageTravelsAsTheBlockAndAsABitmap)
{
    const media::Bitmap image = Image(16, 2, 1, {0xFF, 0xFF, 0x00, 0xF8});
    ASSERT_EQ(CopyImagesToClipboard({&image}, 3), ImageCopyResult::Copied);

    const QMimeData* content = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->hasImage());
    // The private block is taken first, so the pixels come back exactly.
    const PastedImages pasted = PasteImagesFromClipboard();
    ASSERT_EQ(pasted.source, ImagePasteSource::Block);
    ASSERT_EQ(pasted.images.size(), 1u);
    EXPECT_EQ(pasted.images[0], image);
}

TEST_F(ImageClipboard, SeveralImagesTravelAsTheBlockAlone)
{
    const media::Bitmap a = Image(8, 4, 1, {1, 2, 3, 4});
    const media::Bitmap b = Image(8, 1, 2, {5, 6});
    const media::Bitmap c = Image(8, 2, 2, {7, 8, 9, 10});
    ASSERT_EQ(CopyImagesToClipboard({&a, &b, &c}, 1), ImageCopyResult::Copied);
    // With three images only the block is written, so no bitmap is offered.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());

    ASSERT_EQ(corvisk::StartClipboardPaste("FramblyImages", 0), 1);
    // The buffer is 4 + 3 * 9 + 10 bytes, the last 10 being the three images' pixel bytes. The
    // full read succeeds and one more byte returns 0, so the block has exactly that length.
    std::vector<char> block(4 + 3 * 9 + 10);
    EXPECT_EQ(corvisk::GetFromClipboard(block.data(), int32_t(block.size())), 1);
    char beyond = 0;
    EXPECT_EQ(corvisk::GetFromClipboard(&beyond, 1), 0);
    corvisk::FinishClipboardPaste();

    const PastedImages pasted = PasteImagesFromClipboard();
    ASSERT_EQ(pasted.source, ImagePasteSource::Block);
    EXPECT_EQ(pasted.images, (std::vector<media::Bitmap>{a, b, c}));
}

TEST_F(ImageClipboard, ACopyThatCannotFormABlockLeavesTheClipboardEmpty)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const media::Bitmap empty = Image(8, 0, 0, {});
    // A zero-size image cannot form a block, and the copy also clears the text put there before,
    // so a paste then finds nothing.
    EXPECT_EQ(CopyImagesToClipboard({&empty}, 1), ImageCopyResult::BlockFailed);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(PasteImagesFromClipboard().source, ImagePasteSource::Nothing);
}

TEST_F(ImageClipboard, ADamagedBlockIsRefusedWhole)
{
    // Two records announced, one valid record present.
    std::string block("\x02\x00\x00\x00\x08\x01\x00\x01\x00\x01\x00\x00\x00\x2A", 14);
    // One valid record does not rescue the block: the paste reports DamagedBlock instead of
    // returning a partial list.
    PutPrivateBlock(block);
    EXPECT_EQ(PasteImagesFromClipboard().source, ImagePasteSource::DamagedBlock);
    // A block that claims far more pixels than it holds.
    PutPrivateBlock(std::string("\x01\x00\x00\x00\x10\xFF\x7F\xFF\x7F\x02\x00\xFE\x7F\x00\x00", 15));
    EXPECT_EQ(PasteImagesFromClipboard().source, ImagePasteSource::DamagedBlock);
}

TEST_F(ImageClipboard, ABitmapOfAnotherProgramArrivesInPaddedRows)
{
    // A 30-pixel 24-bit row is 90 bytes, padded to 92, the next multiple of four. Bytes run blue,
    // green, red, bottom row first. So the top-left 200,100,50 sits at offset 92 as 50,100,200,
    // and the fill 10,20,30 starts the data as 30,20,10.
    QImage picture(30, 2, QImage::Format_RGB888);
    picture.fill(QColor(10, 20, 30));
    picture.setPixelColor(0, 0, QColor(200, 100, 50)); // top left
    QGuiApplication::clipboard()->setImage(picture);

    const PastedImages pasted = PasteImagesFromClipboard();
    ASSERT_EQ(pasted.source, ImagePasteSource::Bitmap);
    ASSERT_EQ(pasted.images.size(), 1u);
    const media::Bitmap& image = pasted.images[0];
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 2);
    // Rows of 90 pixel bytes and 2 of padding, the bottom row first.
    const std::vector<uint8_t>& bytes = image.PixelBytes();
    ASSERT_EQ(bytes.size(), 2u * 92);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{30, 20, 10}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 90, bytes.begin() + 92), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 92, bytes.begin() + 95), (std::vector<uint8_t>{50, 100, 200}));
}

TEST_F(ImageClipboard, ABitmapWiderThanAnImageCanBeIsRefused)
{
    // 32768 is one more than the largest int16_t, the type of an image width, so the bitmap is
    // refused and no image is returned.
    QImage picture(32768, 1, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QGuiApplication::clipboard()->setImage(picture);
    const PastedImages pasted = PasteImagesFromClipboard();
    EXPECT_EQ(pasted.source, ImagePasteSource::BitmapTooLarge);
    EXPECT_TRUE(pasted.images.empty());
}

TEST(ImageClipboardPadBitmapRows, SpreadsRowsToAMultipleOfFour)
{
    const std::vector<uint8_t> rows{1, 2, 3, 4, 5, 6};
    // Two rows of three bytes each get one zero byte to reach four.
    EXPECT_EQ(PadBitmapRows(rows, 1, 2), (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));
}
