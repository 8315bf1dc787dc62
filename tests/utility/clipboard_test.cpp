/*
 * Exercises the library's clipboard calls against the real Qt clipboard. A stream copy is a start,
 * one or more adds and a finish, and lands as one MIME block under a type derived from the
 * registered name. A paste reads that block back in pieces, never past its length. Image copies
 * use the bitmap format id and appear to Qt as images. Image pastes report bits, width and height,
 * then fill a caller buffer with bottom-up BGR rows, which helpers rebuild from a QImage for
 * comparison.
 */
#include "reference_palette.h"

#include "utility/corvisk_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <vector>

using corvisktest::ExpectedPalette;

namespace {

// Registered name for the stream cases; one case reads it back in lower case.
constexpr const char* kStreamFormat = "FramblyImages";
// Format id for bitmap copies and pastes; calls using it pass nullptr as the name.
constexpr int32_t kDib = corvisk::kClipboardFormatDib;

// Dereferenced without a check, so a QGuiApplication must exist before any case runs.
QClipboard& Clipboard()
{
    return *QGuiApplication::clipboard();
}

// The MIME types on the clipboard that are ours (not Qt's own image types).
QStringList OurFormats()
{
    QStringList ours;
    // The prefix picks out registered-format types and skips the image and text types Qt adds
    // itself.
    for (const QString& format : Clipboard().mimeData()->formats())
        if (format.startsWith(QLatin1String("application/x-drovane-clipboard")))
            ours.append(format);
    return ours;
}

// ASSERT inside a void helper returns only from the helper, so the calling case carries on after a
// failed step.
void CopyStream(const std::vector<std::vector<uint8_t>>& pieces)
{
    ASSERT_EQ(corvisk::StartClipboardCopy(kStreamFormat, 0), 1);
    for (const auto& piece : pieces)
        ASSERT_EQ(corvisk::AddToClipboard(piece.data(), static_cast<int32_t>(piece.size())), 1);
    ASSERT_EQ(corvisk::FinishClipboardCopy(), 1);
}

// Rebuilds what an image paste yields: rows from last to first, each pixel as blue, green, red
// with no padding; a 3 x 2 image gives 18 bytes, row 1 before row 0.
std::vector<uint8_t> BottomUpBgrRowsOf(const QImage& image)
{
    std::vector<uint8_t> rows;
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rows.insert(rows.end(), {uint8_t(qBlue(p)), uint8_t(qGreen(p)), uint8_t(qRed(p))});
        }
    return rows;
}

// Holds the reported depth and size plus exactly the pixel bytes they imply.
struct PastedImage {
    int16_t bits = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Pastes the clipboard's image into a buffer sized from its info, with a
// guard after it that must stay untouched.
PastedImage PasteImage()
{
    PastedImage pasted;
    EXPECT_EQ(corvisk::StartClipboardPaste(nullptr, kDib), 1);
    EXPECT_EQ(corvisk::GetImageInfoFromClipboard(&pasted.bits, &pasted.width, &pasted.height), 1);
    // For 24 bits and 3 x 2 this is 3 * 3 * 2 = 18 bytes; the pixel call takes no length, so the
    // buffer must already be this large.
    const size_t size = size_t(pasted.bits / 8) * size_t(pasted.width) * size_t(pasted.height);
    // The 16 bytes of 0xC3 after the pixels must come back unchanged, showing nothing is written
    // past the reported size.
    std::vector<uint8_t> buffer(size + 16, 0xC3);
    EXPECT_EQ(corvisk::GetImagePixelsFromClipboard(buffer.data()), 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + size, buffer.end()), std::vector<uint8_t>(16, 0xC3));
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 1);
    // Keeps only the first size bytes, dropping the guard.
    pasted.pixels.assign(buffer.begin(), buffer.begin() + size);
    return pasted;
}

} // namespace

TEST(ClipboardStream, PiecesArriveAsOneBlockOfTheRegisteredFormat)
{
    // Adds of 4 and 6 bytes must come out as a single 10-byte block.
    CopyStream({{1, 2, 3, 4}, {5, 6, 7, 8, 9, 10}});
    const QStringList ours = OurFormats();
    ASSERT_EQ(ours.size(), 1);
    EXPECT_EQ(Clipboard().mimeData()->data(ours[0]), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a"));

    // Read back under the name in another case: registered names ignore case.
    ASSERT_EQ(corvisk::StartClipboardPaste("framblyimages", 0), 1);
    uint8_t first[3] = {};
    uint8_t rest[7] = {};
    // Each read continues where the last stopped: 3 bytes, then the remaining 7.
    EXPECT_EQ(corvisk::GetFromClipboard(first, 3), 1);
    EXPECT_EQ(corvisk::GetFromClipboard(rest, 7), 1);
    EXPECT_EQ(std::vector<uint8_t>(first, first + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<uint8_t>(rest, rest + 7), (std::vector<uint8_t>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 1);
    // The first finish closed the paste, so a second one fails.
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 0);
}

TEST(ClipboardStream, AReadPastTheEndOfTheBlockFailsAndWritesNothing)
{
    CopyStream({{9, 8, 7}});
    ASSERT_EQ(corvisk::StartClipboardPaste(kStreamFormat, 0), 1);
    uint8_t buffer[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Asking 4 of a 3-byte block fails whole: nothing is written and the position stays at 0, so
    // the next 2-byte read still yields 9, 8.
    EXPECT_EQ(corvisk::GetFromClipboard(buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(corvisk::GetFromClipboard(buffer, 2), 1);
    // Only byte 7 is left, so 2 fails and 1 succeeds; after that even 1 byte fails, as does a
    // negative count.
    EXPECT_EQ(corvisk::GetFromClipboard(buffer + 2, 2), 0);
    EXPECT_EQ(corvisk::GetFromClipboard(buffer + 2, 1), 1);
    EXPECT_EQ(corvisk::GetFromClipboard(buffer + 3, 1), 0);
    EXPECT_EQ(corvisk::GetFromClipboard(buffer, -1), 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{9, 8, 7, 0}));
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 1);
}

TEST(ClipboardStream, ForeignContentUnderOurTypeIsReadOnlyAsFarAsItGoes)
{
    // Another program put two bytes under the registered format's type.
    CopyStream({{0}});
    // The first copy only serves to register the format and find its MIME type; the foreign data
    // then replaces it.
    const QString ourType = OurFormats().value(0);
    auto* foreign = new QMimeData;
    foreign->setData(ourType, QByteArray("\x11\x22", 2));
    Clipboard().setMimeData(foreign);

    ASSERT_EQ(corvisk::StartClipboardPaste(kStreamFormat, 0), 1);
    uint32_t header = 0xFFFFFFFF;
    // Four bytes from a 2-byte block must fail and leave header untouched, so the length comes
    // from the data held.
    EXPECT_EQ(corvisk::GetFromClipboard(&header, 4), 0);
    EXPECT_EQ(header, 0xFFFFFFFFu);
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 1);
}

TEST(ClipboardStream, ReadsOutOfOrderStayWithinTheBlock)
{
    // An image replaces a longer stream without using the stream's offset.
    const std::vector<uint8_t> stream(2000, 7);
    const uint8_t pixel = 11;
    // Under the bitmap id, the 2000-byte stream is added and then an image that takes the block's
    // place. A read then must fail and write nothing, since the leftover offset may not reach into
    // the smaller image block.
    ASSERT_EQ(corvisk::StartClipboardCopy(nullptr, kDib), 1);
    ASSERT_EQ(corvisk::AddToClipboard(stream.data(), 2000), 1);
    ASSERT_EQ(corvisk::AddImageToClipboard(corvisk::kImagePaletted, 1, 1, &pixel), 1);
    std::vector<uint8_t> buffer(64, 0);
    EXPECT_EQ(corvisk::GetFromClipboard(buffer.data(), 64), 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0));
    EXPECT_EQ(corvisk::FinishClipboardCopy(), 1);
}

TEST(ClipboardStream, PasteOfAFormatTheClipboardDoesNotHoldFails)
{
    Clipboard().setText(QStringLiteral("just text"));
    // Only text is held, so starting a paste fails both for an unheld name and for the bitmap id.
    EXPECT_EQ(corvisk::StartClipboardPaste("NoSuchFormat", 0), 0);
    uint8_t byte = 0;
    EXPECT_EQ(corvisk::GetFromClipboard(&byte, 0), 0); // no block is held
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 0);
    EXPECT_EQ(corvisk::StartClipboardPaste(nullptr, kDib), 0);
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 0);
}

TEST(ClipboardStream, FinishingWithoutAStartFails)
{
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 0);
    EXPECT_EQ(corvisk::FinishClipboardCopy(), 0);
    EXPECT_EQ(corvisk::StartClipboardCopy(kStreamFormat, 0), 1);
    EXPECT_EQ(corvisk::FinishClipboardCopy(), 0); // nothing was added
}

TEST(ClipboardStream, ASecondStartDropsTheFirstBlock)
{
    ASSERT_EQ(corvisk::StartClipboardCopy(kStreamFormat, 0), 1);
    ASSERT_EQ(corvisk::AddToClipboard("abc", 3), 1);
    // Restarting discards "abc", so only "xy" reaches the clipboard.
    ASSERT_EQ(corvisk::StartClipboardCopy(kStreamFormat, 0), 1);
    ASSERT_EQ(corvisk::AddToClipboard("xy", 2), 1);
    ASSERT_EQ(corvisk::FinishClipboardCopy(), 1);
    EXPECT_EQ(Clipboard().mimeData()->data(OurFormats().value(0)), QByteArray("xy"));
}

TEST(ClipboardStream, ACopyKeepsWhatTheClipboardAlreadyHolds)
{
    Clipboard().setText(QStringLiteral("kept"));
    CopyStream({{42}});
    // The copy adds our type beside the text already held instead of replacing the clipboard's
    // data.
    EXPECT_EQ(Clipboard().text(), QStringLiteral("kept"));
    EXPECT_EQ(OurFormats().size(), 1);
}

TEST(ClipboardImage, AnEightBitImageGoesAsAPaletteImageAndComesBackAsColours)
{
    // Six indices as a 3 x 2 image filled row by row: index i sits at column i % 3, row i / 3.
    const std::vector<uint8_t> indices = {0, 11, 12, 13, 100, 242};
    ASSERT_EQ(corvisk::StartClipboardCopy(nullptr, kDib), 1);
    ASSERT_EQ(corvisk::AddImageToClipboard(corvisk::kImagePaletted, 3, 2, indices.data()), 1);
    ASSERT_EQ(corvisk::FinishClipboardCopy(), 1);

    const QImage onClipboard = Clipboard().image();
    ASSERT_EQ(onClipboard.size(), QSize(3, 2));
    const auto& palette = ExpectedPalette();
    for (int i = 0; i < 6; ++i) {
        const QRgb p = onClipboard.pixel(i % 3, i / 3);
        EXPECT_EQ((corvisktest::Rgb{qRed(p), qGreen(p), qBlue(p)}), palette[indices[i]]) << i;
    }

    const PastedImage pasted = PasteImage();
    // The paste comes back as 24-bit colour, not indices, so it is compared with bytes rebuilt
    // from the clipboard's image.
    EXPECT_EQ(pasted.bits, 24);
    EXPECT_EQ(pasted.width, 3);
    EXPECT_EQ(pasted.height, 2);
    EXPECT_EQ(pasted.pixels, BottomUpBgrRowsOf(onClipboard));
}

TEST(ClipboardImage, SixteenBitImagesGoAsTwentyFourBitColours)
{
    // In blue, green, red order, 0xFFFF gives 248, 252, 248 and 0xF800 gives 0, 0, 248. The low
    // bits stay zero, so the 6-bit green reaches 252 and the 5-bit channels reach 248.
    const std::vector<uint16_t> w565 = {0xFFFF, 0xF800};
    ASSERT_EQ(corvisk::StartClipboardCopy(nullptr, kDib), 1);
    ASSERT_EQ(corvisk::AddImageToClipboard(corvisk::kImage565, 1, 2, w565.data()), 1);
    ASSERT_EQ(corvisk::FinishClipboardCopy(), 1);
    PastedImage pasted = PasteImage();
    EXPECT_EQ(pasted.bits, 24);
    EXPECT_EQ(pasted.pixels, (std::vector<uint8_t>{0, 0, 248, 248, 252, 248})); // bottom row first

    // In the 555 layout 0x7FFF sets all three 5-bit fields, each widened to 248.
    const std::vector<uint16_t> w555 = {0x7FFF};
    ASSERT_EQ(corvisk::StartClipboardCopy(nullptr, kDib), 1);
    ASSERT_EQ(corvisk::AddImageToClipboard(corvisk::kImage555, 1, 1, w555.data()), 1);
    ASSERT_EQ(corvisk::FinishClipboardCopy(), 1);
    pasted = PasteImage();
    EXPECT_EQ(pasted.pixels, (std::vector<uint8_t>{248, 248, 248}));
}

TEST(ClipboardImage, ATwentyFourBitImageFromAnotherProgramPastesBottomRowFirst)
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9),
                            qRgb(10, 11, 12), qRgb(13, 14, 15), qRgb(16, 17, 18)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    Clipboard().setImage(image);

    const PastedImage pasted = PasteImage();
    EXPECT_EQ(pasted.bits, 24);
    EXPECT_EQ(pasted.width, 3);
    EXPECT_EQ(pasted.height, 2);
    // Row 1 (values 10 to 18) comes first, each pixel reversed to blue, green, red.
    EXPECT_EQ(pasted.pixels,
              (std::vector<uint8_t>{12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST(ClipboardImage, AnIndexedImagePastesInItsOwnColoursWithItsTable)
{
    QImage image(2, 1, QImage::Format_Indexed8);
    // Pixel 0 uses table entry 1 and pixel 1 entry 0, so the pasted row reads 7, 6, 5 then 50,
    // 100, 200.
    image.setColorTable({qRgb(200, 100, 50), qRgb(5, 6, 7)});
    image.setPixel(0, 0, 1);
    image.setPixel(1, 0, 0);
    Clipboard().setImage(image);

    const PastedImage pasted = PasteImage();
    EXPECT_EQ(pasted.bits, 24);
    EXPECT_EQ(pasted.pixels, (std::vector<uint8_t>{7, 6, 5, 50, 100, 200}));

    ASSERT_EQ(corvisk::StartClipboardPaste(nullptr, kDib), 1);
    // Room for 256 four-byte entries (1024 bytes) followed by an 8-byte guard of 0xC3.
    std::vector<uint8_t> table(1024 + 8, 0xC3);
    EXPECT_EQ(corvisk::GetImagePaletteFromClipboard(table.data()), 1);
    // Entries come out as blue, green, red, then zero; the last byte of the 1024 is zero and the
    // guard stays intact.
    EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.begin() + 8), (std::vector<uint8_t>{50, 100, 200, 0, 7, 6, 5, 0}));
    EXPECT_EQ(table[1023], 0);
    EXPECT_EQ(table[1024], 0xC3);
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 1);
}

TEST(ClipboardImage, BytesThatAreNoBitmapAreRefusedAsAnImage)
{
    Clipboard().setText(QStringLiteral("before"));
    ASSERT_EQ(corvisk::StartClipboardCopy(nullptr, kDib), 1);
    ASSERT_EQ(corvisk::AddToClipboard("not a bitmap", 12), 1);
    // Arbitrary bytes under the bitmap id fail at finish, leaving the earlier text and no image.
    EXPECT_EQ(corvisk::FinishClipboardCopy(), 0);
    EXPECT_FALSE(Clipboard().mimeData()->hasImage());
    EXPECT_EQ(Clipboard().text(), QStringLiteral("before"));
    // Type 0 and a zero width are both refused when added.
    EXPECT_EQ(corvisk::AddImageToClipboard(0, 2, 2, "abcd"), 0);
    EXPECT_EQ(corvisk::AddImageToClipboard(corvisk::kImagePaletted, 0, 2, "abcd"), 0);
}

TEST(ClipboardImage, PixelsLessThanHalfOpaqueFromAnotherProgramPasteAsBlack)
{
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888}) {
        // The same two pixels go through each alpha format: the fully transparent one must paste
        // as black, the opaque one keeps its colour.
        QImage straight(2, 1, QImage::Format_ARGB32);
        straight.setPixel(0, 0, qRgba(0, 45, 200, 0));
        straight.setPixel(1, 0, qRgba(0, 45, 200, 255));
        Clipboard().setImage(straight.convertToFormat(format));
        EXPECT_EQ(PasteImage().pixels, (std::vector<uint8_t>{0, 0, 0, 200, 45, 0})) << format;
    }

    QImage halves(3, 1, QImage::Format_ARGB32);
    halves.setPixel(0, 0, qRgba(10, 20, 30, 1));
    halves.setPixel(1, 0, qRgba(10, 20, 30, 127));
    // Alpha 1 and 127 fall below half and paste black; 128 keeps 30, 20, 10.
    halves.setPixel(2, 0, qRgba(10, 20, 30, 128));
    Clipboard().setImage(halves);
    EXPECT_EQ(PasteImage().pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 30, 20, 10}));

    QImage indexed(2, 1, QImage::Format_Indexed8);
    // Transparency in a colour table counts too: entry 0 has alpha 0 and pastes as black.
    indexed.setColorTable({qRgba(0, 45, 200, 0), qRgb(5, 6, 7)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    Clipboard().setImage(indexed);
    EXPECT_EQ(PasteImage().pixels, (std::vector<uint8_t>{0, 0, 0, 7, 6, 5}));
}
