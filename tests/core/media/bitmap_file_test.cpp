/*
 * Tests writing and reading Windows bitmap files through media::Bitmap. Writer tests compare the
 * saved bytes with headers from Headers and hand-laid pixel rows. Reader tests build files with
 * BmpFixture, change one field, write them into the test sandbox and load them. Each test loads
 * the game palette first, because 8-bit files are written with its colours and read back by
 * matching table colours to its indices. A refused file must leave the image unchanged and produce
 * exactly one recorded message naming the file and the reason.
 */
#include "core/media/bitmap.h"
#include "core/media/bitmap_file.h"
#include "core/media/game_palette.h"
#include "media_test_support.h"

#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using media::Bitmap;
using mediatest::Image;
using mediatest::Pixels;
using mediatest::ReadBack;
using mediatest::PutU16;
using mediatest::PutU32;
using mediatest::Words;

// A bitmap file built field by field, for the reader's cases.
struct BmpFixture {
    // The defaults make a 3 x 2, 8-bit, uncompressed file with a 40-byte info header and a
    // four-entry table, which the reader accepts; each test changes only the field it checks.
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bitsPerPixel = 8;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    uint32_t coloursUsed = 4;
    // Blue, green, red, reserved: black, entry 11, entry 100, entry 241 of the game palette.
    std::string colourTable = mediatest::Bytes({0, 0, 0, 0, 8, 8, 16, 0, 238, 165, 113, 0, 238, 246, 246, 0});
    std::string gap;                     // between the colour table and the pixels
    std::optional<uint32_t> pixelOffset; // default: right after the gap
    // Rows of three indices are padded to four bytes. The bottom row 2, 3, 1 maps through the
    // table to game indices 100, 241, 11, and the top row 1, 2, 3 maps to 11, 100, 241.
    std::string pixels = mediatest::Bytes({2, 3, 1, 0, 1, 2, 3, 0}); // bottom row first

    std::string Build() const
    {
        std::string out = "BM";
        // The offset counts the 14-byte file header, the info header, the table and the gap, so by
        // default the pixels start at 14 + 40 + 16 = 70.
        const uint32_t offset = pixelOffset.value_or(uint32_t(14 + headerSize + colourTable.size() + gap.size()));
        PutU32(out, uint32_t(14 + headerSize + colourTable.size() + gap.size() + pixels.size()));
        PutU32(out, 0);
        PutU32(out, offset);
        PutU32(out, headerSize);
        PutU32(out, uint32_t(width));
        PutU32(out, uint32_t(height));
        PutU16(out, 1);
        PutU16(out, bitsPerPixel);
        PutU32(out, compression);
        // The image size comes from the pixel bytes as given, even when a case shortens them.
        PutU32(out, uint32_t(pixels.size()));
        PutU32(out, 2834);
        PutU32(out, 2834);
        PutU32(out, coloursUsed);
        PutU32(out, 0);
        // Header sizes above 40 are padded with zero bytes, so the colour table starts at 14 +
        // headerSize.
        out.append(headerSize - 40, '\0');
        return out + colourTable + gap + pixels;
    }
};

class BitmapFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError();
        media::InitialisePalettePath(mediatest::GamePaletteFolder());
        media::LoadCreaturesPalette();
    }

    static std::string Write(const std::string& bytes, const std::string& name = "picture.bmp")
    {
        return mediatest::WriteSandboxFile(name, bytes);
    }

    platform::MessageRecorder messages;
};

// The two headers as the writer fills them.
std::string Headers(uint32_t fileSize, uint32_t pixelOffset, int32_t width, int32_t height, uint16_t bits,
                    uint32_t imageSize, uint32_t colours)
{
    std::string out = "BM";
    PutU32(out, fileSize);
    PutU32(out, 0);
    PutU32(out, pixelOffset);
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, 0);
    PutU32(out, imageSize);
    PutU32(out, 2834);
    PutU32(out, 2834);
    // The writer puts the same count into colours used and colours important: 256 for 8-bit files
    // and 0 for 24-bit ones.
    PutU32(out, colours);
    PutU32(out, colours);
    return out;
}

TEST_F(BitmapFile, WritesATwoByTwoEightBitImageWithTheGamePalette)
{
    const std::string path = testsupport::SandboxPath("eight.bmp");
    ASSERT_TRUE(Image(8, 2, 2, Pixels({11, 12, 100, 241})).SaveBitmapFile(path));
    const std::string bytes = ReadBack(path);
    // 14 + 40 header bytes plus a table of 256 four-byte entries put the pixels at 1078. Two rows
    // of 2 bytes, each padded to 4, add 8, giving 1086.
    ASSERT_EQ(bytes.size(), 1086u);
    EXPECT_EQ(bytes.substr(0, 54), Headers(1086, 1078, 2, 2, 8, 8, 256));
    // Colour table entries: blue, green, red, 0.
    EXPECT_EQ(bytes.substr(54, 4), mediatest::Bytes({0, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(54 + 11 * 4, 4), mediatest::Bytes({8, 8, 16, 0}));
    EXPECT_EQ(bytes.substr(54 + 100 * 4, 4), mediatest::Bytes({238, 165, 113, 0}));
    EXPECT_EQ(bytes.substr(54 + 241 * 4, 4), mediatest::Bytes({238, 246, 246, 0}));
    // Bottom row first, each padded to 4 bytes.
    EXPECT_EQ(bytes.substr(1078), mediatest::Bytes({100, 241, 0, 0, 11, 12, 0, 0}));
}

TEST_F(BitmapFile, WritesSixteenBitImagesAsTwentyFourBitFiles)
{
    const struct {
        int16_t depth;
        std::vector<uint8_t> words;
    } cases[] = {
        {16, Words({0xFFFF, 0xF800, 0x07E0, 0x001F})},
        {15, Words({0x7FFF, 0x7C00, 0x03E0, 0x001F})},
    };
    for (const auto& test : cases) {
        const std::string path = testsupport::SandboxPath("words.bmp");
        ASSERT_TRUE(Image(test.depth, 2, 2, test.words).SaveBitmapFile(path));
        // The green word of the 5-6-5 image widens to 63 << 2 = 252, and the 5-5-5 one to 31 << 3
        // = 248.
        const uint8_t green = test.depth == 16 ? 252 : 248;
        // Each 2-pixel row is 6 bytes padded to 8, so 16 pixel bytes after the 54 header bytes
        // give 70. The bottom row (green, then blue) is written first, each pixel as blue, green,
        // red.
        const std::string expected = Headers(70, 54, 2, 2, 24, 16, 0)
            + mediatest::Bytes({0, green, 0, 248, 0, 0, 0, 0, 248, green, 248, 0, 0, 248, 0, 0});
        EXPECT_EQ(ReadBack(path), expected) << test.depth << " bits";
    }
}

TEST_F(BitmapFile, WritesATwentyFourBitImageAsItIs)
{
    const std::vector<uint8_t> rows = Pixels({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    const std::string path = testsupport::SandboxPath("true.bmp");
    ASSERT_TRUE(Image(24, 2, 2, rows).SaveBitmapFile(path));
    // 24-bit pixels are already bottom-up rows padded to four bytes, so the writer copies them
    // after the headers unchanged.
    EXPECT_EQ(ReadBack(path), Headers(70, 54, 2, 2, 24, 16, 0) + std::string(rows.begin(), rows.end()));
}

TEST_F(BitmapFile, EightBitRowsArePaddedToFourBytes)
{
    const std::string path = testsupport::SandboxPath("wide.bmp");
    ASSERT_TRUE(Image(8, 5, 3, std::vector<uint8_t>(15, 20)).SaveBitmapFile(path));
    const std::string bytes = ReadBack(path);
    // Five bytes per row pad to 8, so three rows after the 1078 header and table bytes give 1102.
    ASSERT_EQ(bytes.size(), 1102u);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(bytes.substr(1078 + row * 8, 8), mediatest::Bytes({20, 20, 20, 20, 20, 0, 0, 0}));
}

TEST_F(BitmapFile, SavingOverALongerFileLeavesExactlyTheNewLength)
{
    const std::string path = Write(std::string(5000, 'x'));
    ASSERT_TRUE(Image(16, 2, 2, Words({1, 2, 3, 4})).SaveBitmapFile(path));
    // 70 bytes is the 2 x 2 image written as 24-bit; none of the 5000 old bytes may remain after
    // it.
    EXPECT_EQ(ReadBack(path).size(), 70u);
}

TEST_F(BitmapFile, WriteFailureIsReportedWithTheErrorNumber)
{
    // The folder does not exist, so opening for writing fails. The message carries the error
    // number and its system text, with no title or icon.
    const std::string path = testsupport::SandboxPath("missing/picture.bmp");
    EXPECT_FALSE(Image(8, 1, 1, Pixels({0})).SaveBitmapFile(path));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Last().text,
              "An error occurred while trying to open '" + path + "' for writing:\nError 2: No such file or directory");
    EXPECT_EQ(messages.Last().title, "");
    EXPECT_EQ(messages.Last().icon, platform::MessageIcon::None);
}

TEST_F(BitmapFile, ImagesTheWriterCannotStoreAreRefused)
{
    const std::string path = testsupport::SandboxPath("never.bmp");
    // A 32-bit image and an empty one are each refused with one message, and no file is created at
    // the path.
    EXPECT_FALSE(Image(32, 1, 1, Pixels({0, 0, 0, 0})).SaveBitmapFile(path));
    EXPECT_FALSE(Image(8, 0, 0, {}).SaveBitmapFile(path));
    EXPECT_EQ(messages.Messages().size(), 2u);
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(path, bytes));
}

TEST_F(BitmapFile, ReadsAnEightBitFileTopDownInGamePaletteIndices)
{
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(BmpFixture().Build())));
    EXPECT_EQ(image.BitsPerPixel(), 8);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    // Bottom-up file rows come out top-down, and each table colour is replaced by the game index
    // with that colour.
    EXPECT_EQ(image.GetPixelArray(), Pixels({11, 100, 241, 100, 241, 11}));
    EXPECT_TRUE(messages.Empty());
}

TEST_F(BitmapFile, ReadsATopDownFileAsTheSameImage)
{
    BmpFixture fixture;
    // A negative height marks top-down rows, so the pixels now list the top row 1, 2, 3 first, and
    // the loaded height is still 2.
    fixture.height = -2;
    fixture.pixels = mediatest::Bytes({1, 2, 3, 0, 2, 3, 1, 0});
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.GetPixelArray(), Pixels({11, 100, 241, 100, 241, 11}));
}

TEST_F(BitmapFile, TakesTheColourTableFromTheHeaderSizeAndPixelsFromTheOffset)
{
    BmpFixture fixture;
    fixture.headerSize = 108; // a later header form
    fixture.coloursUsed = 16;
    // Sixteen entries of 4 bytes fill the table, and the reader must skip the gap by using the
    // stored pixel offset.
    fixture.colourTable.append(12 * 4, '\0');
    fixture.gap = "junk between table and pixels";
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    EXPECT_EQ(image.GetPixelArray(), Pixels({11, 100, 241, 100, 241, 11}));
}

TEST_F(BitmapFile, EveryBlackTableEntryBecomesIndexZero)
{
    BmpFixture fixture;
    // Entries 0, 2 and 3 are black and all map to index 0, while entry 1 maps to 11, so the bottom
    // row 2, 3, 1 becomes 0, 0, 11.
    fixture.colourTable = mediatest::Bytes({0, 0, 0, 0, 8, 8, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    EXPECT_EQ(image.GetPixelArray(), Pixels({11, 0, 0, 0, 0, 11}));
}

TEST_F(BitmapFile, UnknownCompressionReadsEveryPixelAsTableEntryZero)
{
    BmpFixture fixture;
    // With compression 3, every pixel is expected to read as table entry 0, which is (16, 8, 8)
    // and so index 11.
    fixture.compression = 3;
    fixture.colourTable = mediatest::Bytes({8, 8, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    EXPECT_EQ(image.GetPixelArray(), std::vector<uint8_t>(6, 11));
}

TEST_F(BitmapFile, AFileEndingInsideItsLastRowReadsTheRestAsZero)
{
    BmpFixture fixture;
    fixture.pixels.resize(6); // the top row lacks its last pixel and padding
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    // The top row's bytes 1, 2 map to 11 and 100; its missing third byte reads as 0, the black
    // entry, giving index 0.
    EXPECT_EQ(image.GetPixelArray(), Pixels({11, 100, 0, 100, 241, 11}));
}

TEST_F(BitmapFile, ReadsATwentyFourBitFileAsPaddedBottomUpRows)
{
    BmpFixture fixture;
    fixture.bitsPerPixel = 24;
    fixture.width = 5;
    fixture.height = 2;
    fixture.colourTable.clear();
    fixture.coloursUsed = 0;
    // Each row is five 3-byte pixels, 15 bytes, padded with one zero byte to 16.
    std::string rows;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 5; ++x)
            rows += row == 0 ? mediatest::Bytes({248, 0, 0}) : mediatest::Bytes({0, 0, 248}); // blue below, red above
        rows.append(1, '\0');
    }
    fixture.pixels = rows;
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_EQ(image.Height(), 2);
    // 24-bit images keep the file's bottom-up padded rows as they are; only conversion turns them
    // into top-down words, red first.
    EXPECT_EQ(image.GetPixelArray(), std::vector<uint8_t>(rows.begin(), rows.end()));

    ASSERT_TRUE(image.ConvertToImageType(3));
    EXPECT_EQ(image.GetPixelArray(), Words({0xF800, 0xF800, 0xF800, 0xF800, 0xF800, 0x001F, 0x001F, 0x001F, 0x001F,
                                            0x001F}));
}

TEST_F(BitmapFile, TopDownTwentyFourBitFilesAreTurnedIntoStoredOrder)
{
    BmpFixture fixture;
    fixture.bitsPerPixel = 24;
    fixture.width = 1;
    fixture.height = -2;
    fixture.colourTable.clear();
    fixture.coloursUsed = 0;
    fixture.pixels = mediatest::Bytes({0, 0, 248, 0, 248, 0, 0, 0}); // red on top
    Bitmap image;
    ASSERT_TRUE(image.LoadBitmapFile(Write(fixture.Build())));
    EXPECT_EQ(image.Height(), 2);
    // Top-down file rows are reversed into bottom-up stored order, so blue (248, 0, 0) comes first
    // and red second.
    EXPECT_EQ(image.GetPixelArray(), Pixels({248, 0, 0, 0, 0, 0, 248, 0}));
    ASSERT_TRUE(image.ConvertToImageType(3));
    EXPECT_EQ(image.GetPixelArray(), Words({0xF800, 0x001F}));
}

TEST_F(BitmapFile, SavedEightBitImagesReadBackEqual)
{
    const Bitmap saved = Image(8, 3, 2, Pixels({11, 12, 13, 100, 240, 241}));
    const std::string path = testsupport::SandboxPath("round.bmp");
    ASSERT_TRUE(saved.SaveBitmapFile(path));
    Bitmap read;
    ASSERT_TRUE(read.LoadBitmapFile(path));
    // The file stores each index's palette colour, and reading matches it back to the same index,
    // so the loaded image compares equal to the saved one.
    EXPECT_EQ(read, saved);
}

struct RefusedFile {
    const char* what;
    std::string bytes;
    std::string reason;
};

// The fixture with one 32-bit field overwritten, for values the fixture
// cannot build a consistent file around.
std::string WithU32At(size_t offset, uint32_t value)
{
    std::string bytes = BmpFixture().Build();
    std::string field;
    PutU32(field, value);
    // Offset 14 is the first field after the 14-byte file header, the info header size, which the
    // cases below overwrite.
    bytes.replace(offset, 4, field);
    return bytes;
}

// Takes a plain function pointer, so only capture-free lambdas, which convert to one, can be
// passed.
std::string Changed(void (*change)(BmpFixture&))
{
    BmpFixture fixture;
    change(fixture);
    return fixture.Build();
}

TEST_F(BitmapFile, DamagedAndUnsupportedFilesAreRefusedWithAReason)
{
    const std::string depth = "Unsupported bit depth. Only 8 and 24 bit bitmaps supported.";
    const std::string size = "Unsupported size. Width and height must be 1 to 32767 pixels.";
    const std::string whole = BmpFixture().Build();
    // With 0 colours used, an 8-bit file counts as having a full 256-entry table, as in the bitmap
    // format, which the small file cannot hold. A height of INT32_MIN has no positive counterpart
    // in 32 bits and must still be refused as a size.
    const RefusedFile cases[] = {
        {"empty file", "", "Not a Windows Bitmap."},
        {"wrong magic", "BN" + whole.substr(2), "Not a Windows Bitmap."},
        {"headers cut short", whole.substr(0, 40), "The bitmap header is incomplete or of an unsupported form."},
        {"core header", WithU32At(14, 12),
         "The bitmap header is incomplete or of an unsupported form."},
        {"header larger than the file", WithU32At(14, 0xFFFFFFF0),
         "The bitmap header is incomplete or of an unsupported form."},
        {"4 bits", Changed([](BmpFixture& f) { f.bitsPerPixel = 4; }), depth},
        {"16 bits", Changed([](BmpFixture& f) { f.bitsPerPixel = 16; }), depth},
        {"32 bits", Changed([](BmpFixture& f) { f.bitsPerPixel = 32; }), depth},
        {"RLE8", Changed([](BmpFixture& f) { f.compression = 1; }), "Unsupported compression RLE8."},
        {"RLE4", Changed([](BmpFixture& f) { f.compression = 2; }), "Unsupported compression RLE4."},
        {"width 0", Changed([](BmpFixture& f) { f.width = 0; }), size},
        {"negative width", Changed([](BmpFixture& f) { f.width = -3; }), size},
        {"width beyond 16 bits", Changed([](BmpFixture& f) { f.width = 40000; }), size},
        {"height 0", Changed([](BmpFixture& f) { f.height = 0; }), size},
        {"height beyond 16 bits", Changed([](BmpFixture& f) { f.height = -40000; }), size},
        {"smallest height", Changed([](BmpFixture& f) { f.height = INT32_MIN; }), size},
        {"more than 256 colours", Changed([](BmpFixture& f) { f.coloursUsed = 257; }),
         "The colour table holds more than 256 colours."},
        {"colour table past the end", Changed([](BmpFixture& f) { f.coloursUsed = 0; }),
         "The colour table does not fit the file."},
        {"pixel offset past the end", Changed([](BmpFixture& f) { f.pixelOffset = 100000; }),
         "The offset of the pixel data lies outside the file."},
        {"pixel rows missing", Changed([](BmpFixture& f) { f.height = 3000; }), "The file ends before its pixel data."},
        {"24-bit rows missing", Changed([](BmpFixture& f) {
             // 32767 pixels of 3 bytes make rows of 98301 bytes, padded to 98304. 32767 such rows
             // need 3221127168 bytes, more than a signed 32-bit value holds, while the file has
             // only 8 pixel bytes.
             f.bitsPerPixel = 24;
             f.width = 32767;
             f.height = 32767;
         }),
         "The file ends before its pixel data."},
        {"index beyond the colour table", Changed([](BmpFixture& f) { f.pixels[1] = 4; }),
         "The pixels use colours that are not in the colour table."},
    };
    // The image starts as a 1 x 1 16-bit image, so a refused load can be seen to leave it as it
    // was. The recorder is cleared first, so each case counts only its own single message with the
    // exclamation icon.
    for (const RefusedFile& test : cases) {
        messages.Clear();
        const std::string path = Write(test.bytes);
        Bitmap image = Image(16, 1, 1, Words({0x1234}));
        const Bitmap before = image;
        EXPECT_FALSE(image.LoadBitmapFile(path)) << test.what;
        EXPECT_EQ(image, before) << test.what;
        ASSERT_EQ(messages.Messages().size(), 1u) << test.what;
        EXPECT_EQ(messages.Last().text, "Error loading '" + path + "': " + test.reason) << test.what;
        EXPECT_EQ(messages.Last().title, "") << test.what;
        EXPECT_EQ(messages.Last().icon, platform::MessageIcon::Exclamation) << test.what;
    }
}

TEST_F(BitmapFile, MissingFileIsReportedWithTheSystemsText)
{
    const std::string path = testsupport::SandboxPath("nowhere.bmp");
    Bitmap image;
    EXPECT_FALSE(image.LoadBitmapFile(path));
    ASSERT_EQ(messages.Messages().size(), 1u);
    // Unlike the write failure, this message carries only the system text, without the error
    // number.
    EXPECT_EQ(messages.Last().text, "Error loading '" + path + "': No such file or directory");
}

} // namespace
