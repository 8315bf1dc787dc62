/*
 * Saves and loads sprites in their two file layouts and checks the exact bytes. An .spr file holds
 * a 16-bit image count, then one 8-byte entry per image (32-bit offset, 16-bit width, 16-bit
 * height), then 8-bit pixels. An .s16 file puts a 32-bit pixel format flag (0 for 5-5-5, 1 for
 * 5-6-5) before the count and stores two bytes per pixel. Save picks the layout from the sprite
 * type, LoadSpriteFile and LoadS16File read the layouts back, and the tests read the fixture's
 * message recorder to see what each call reported.
 */
#include "core/media/sprite.h"
#include "core/media/sprite_file.h"
#include "media_test_support.h"

#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

namespace {

using media::Sprite;
using mediatest::Bytes;
using mediatest::Pixels;
using mediatest::ReadBack;
using mediatest::PutU16;
using mediatest::PutU32;
using mediatest::Words;

// Each test gets a recorder that collects the messages the sprite code shows; Write puts bytes in
// a sandbox file, named images.spr unless told otherwise, and gives back its path.
class SpriteFile : public ::testing::Test {
protected:
    static std::string Write(const std::string& bytes, const std::string& name = "images.spr")
    {
        return mediatest::WriteSandboxFile(name, bytes);
    }

    platform::MessageRecorder messages;
};

// Sprite of two images, 4 x 2 and 3 x 3, with pixel values counting up.
Sprite TwoImages(int32_t type)
{
    Sprite sprite;
    EXPECT_TRUE(sprite.SetSpriteType(type));
    // Type 1 stores one byte per pixel and types 2 and 3 store two, so each buffer matches what
    // its format writes.
    const int bytesPerPixel = type == 1 ? 1 : 2;
    // The counter runs on across both images, so for type 1 the first image holds 1 to 8 and the
    // second 9 to 17.
    uint8_t next = 1;
    for (const auto& [width, height] : {std::pair<int16_t, int16_t>{4, 2}, {3, 3}}) {
        std::vector<uint8_t> pixels(size_t(width * height * bytesPerPixel));
        for (uint8_t& byte : pixels)
            byte = next++;
        EXPECT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(pixels, width, height)));
    }
    return sprite;
}

std::string CountingBytes(uint8_t first, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(char(first + i));
    return out;
}

TEST_F(SpriteFile, WritesATwoImageSprFile)
{
    const std::string path = testsupport::SandboxPath("two.spr");
    ASSERT_TRUE(TwoImages(1).Save(path));
    // The header is 2 + 2 × 8 = 18 bytes. Image 1 (4 × 2) starts at 18 and takes 8 bytes, so image
    // 2 (3 × 3) starts at 26, and its 9 bytes end the file at 35.
    const std::string expected =
        Bytes({2, 0, 18, 0, 0, 0, 4, 0, 2, 0, 26, 0, 0, 0, 3, 0, 3, 0}) + CountingBytes(1, 17);
    EXPECT_EQ(ReadBack(path), expected);
    EXPECT_EQ(expected.size(), 35u);
}

TEST_F(SpriteFile, WritesATwoImageS16FileOfEachPixelFormat)
{
    for (const auto& [type, flag] : {std::pair<int32_t, int>{2, 0}, {3, 1}}) {
        const std::string path = testsupport::SandboxPath("two.s16");
        ASSERT_TRUE(TwoImages(type).Save(path));
        // The 6-byte header and two entries end at 22. The first image takes 4 × 2 × 2 = 16 bytes,
        // so the second starts at 38, and its 18 bytes end the file at 56; only the leading flag
        // differs between the two formats.
        const std::string expected =
            Bytes({flag, 0, 0, 0, 2, 0, 22, 0, 0, 0, 4, 0, 2, 0, 38, 0, 0, 0, 3, 0, 3, 0}) + CountingBytes(1, 34);
        EXPECT_EQ(ReadBack(path), expected) << "type " << type;
        EXPECT_EQ(expected.size(), 56u);
    }
}

TEST_F(SpriteFile, ReadsBackWhatItWrote)
{
    for (const int32_t type : {1, 2, 3}) {
        const std::string path = testsupport::SandboxPath("round");
        const Sprite saved = TwoImages(type);
        ASSERT_TRUE(saved.Save(path));
        Sprite read;
        // The path has no extension, so the test calls the loader that matches the type.
        ASSERT_TRUE(type == 1 ? read.LoadSpriteFile(path) : read.LoadS16File(path)) << "type " << type;
        EXPECT_EQ(read.SpriteType(), type);
        ASSERT_EQ(read.NumberOfSpritesInFile(), 2);
        for (int32_t i = 1; i <= 2; ++i)
            EXPECT_EQ(*read.SpriteImages(i), *saved.SpriteImages(i)) << "type " << type << " image " << i;
        const std::string copy = testsupport::SandboxPath("copy");
        ASSERT_TRUE(read.Save(copy));
        // Saving what was loaded must give the same bytes again.
        EXPECT_EQ(ReadBack(copy), ReadBack(path));
    }
    EXPECT_TRUE(messages.Empty());
}

TEST_F(SpriteFile, ManyImagesGetThirtyTwoBitOffsets)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(1));
    for (int i = 0; i < 4097; ++i)
        ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Pixels({i & 0xFF}), 1, 1)));
    const std::string path = testsupport::SandboxPath("many.spr");
    ASSERT_TRUE(sprite.Save(path));
    const std::string bytes = ReadBack(path);
    // 2 + 8 × 4097 = 32778, already above 32767, so even the first offset needs more than a signed
    // 16-bit field.
    const uint32_t tableEnd = 2 + 8 * 4097;
    std::string firstEntry;
    PutU32(firstEntry, tableEnd);
    EXPECT_EQ(bytes.substr(2, 4), firstEntry);
    std::string lastEntry;
    // Every image is one byte, so image 4097 starts 4096 bytes after the table.
    PutU32(lastEntry, tableEnd + 4096);
    EXPECT_EQ(bytes.substr(2 + 8 * 4096, 4), lastEntry);
    EXPECT_EQ(bytes.size(), tableEnd + 4097);

    Sprite read;
    ASSERT_TRUE(read.LoadSpriteFile(path));
    // Image 4097 was given the pixel 4096 & 0xFF = 0.
    EXPECT_EQ(read.SpriteImages(4097)->GetPixelArray(), Pixels({0}));
}

TEST_F(SpriteFile, ImagesAreReadFromWhereTheTablePoints)
{
    // Image 2 points back at the first image's pixels, image 1 into the middle of them.
    std::string file = Bytes({2, 0});
    // Entry 1 has offset 20 and size 2 × 1; entry 2 has offset 18 and size 2 × 2. The pixels begin
    // at 2 + 16 = 18, so image 2 reads all four bytes and image 1 reads the last two.
    PutU32(file, 20);
    PutU16(file, 2);
    PutU16(file, 1);
    PutU32(file, 18);
    PutU16(file, 2);
    PutU16(file, 2);
    file += Bytes({1, 2, 3, 4});
    Sprite sprite;
    ASSERT_TRUE(sprite.LoadSpriteFile(Write(file)));
    EXPECT_EQ(sprite.SpriteImages(1)->GetPixelArray(), Pixels({3, 4}));
    EXPECT_EQ(sprite.SpriteImages(2)->GetPixelArray(), Pixels({1, 2, 3, 4}));
}

TEST_F(SpriteFile, ManyImagesMayShareOnePicture)
{
    // Nine 100 x 100 images at one offset: 90000 pixels from a file of 10074 bytes.
    std::string file = Bytes({9, 0});
    for (int i = 0; i < 9; ++i) {
        // The header is 2 + 9 × 8 = 74 bytes, so every entry points at the single 10000-byte
        // picture that follows.
        PutU32(file, 74);
        PutU16(file, 100);
        PutU16(file, 100);
    }
    file += CountingBytes(0, 10000);
    Sprite sprite;
    ASSERT_TRUE(sprite.LoadSpriteFile(Write(file)));
    ASSERT_EQ(sprite.NumberOfSpritesInFile(), 9);
    EXPECT_EQ(sprite.SpriteImages(9)->GetPixelArray(), sprite.SpriteImages(1)->GetPixelArray());
    // CountingBytes wraps at 256, so byte 257 holds 1.
    EXPECT_EQ(sprite.SpriteImages(9)->GetPixelArray()[257], 1);
    // Sharing is accepted without a message, even though the nine images need nine times the pixel
    // bytes the file holds.
    EXPECT_TRUE(messages.Empty());
}

TEST_F(SpriteFile, PixelsPastTheEndOfTheFileReadAsZero)
{
    // Flag 0 (5-5-5) and a count of one image.
    std::string file = Bytes({0, 0, 0, 0, 1, 0});
    PutU32(file, 14);
    PutU16(file, 2);
    PutU16(file, 2);
    // The 2 × 2 image needs 8 bytes, but only 3 follow offset 14. The lone byte 0x01 becomes the
    // low half of the second word, and the missing bytes give zero words.
    file += Bytes({0xFF, 0x7F, 0x01});
    Sprite sprite;
    ASSERT_TRUE(sprite.LoadS16File(Write(file, "short.s16")));
    EXPECT_EQ(sprite.SpriteType(), 2);
    // Flag 0 yields type 2, with 15-bit images.
    EXPECT_EQ(sprite.SpriteImages(1)->BitsPerPixel(), 15);
    EXPECT_EQ(sprite.SpriteImages(1)->GetPixelArray(), Words({0x7FFF, 0x0001, 0, 0}));
}

TEST_F(SpriteFile, FileWithoutImagesIsRefusedSilently)
{
    // The cases are a count of 0, a count of 0xFFFF (−1 when read as signed), a file too short to
    // hold the count, and an empty file.
    for (const std::string& file : {Bytes({0, 0}), Bytes({0xFF, 0xFF}), Bytes({1}), std::string()}) {
        Sprite sprite = TwoImages(3);
        EXPECT_FALSE(sprite.LoadSpriteFile(Write(file)));
        // Such a file still resets the sprite: its two type-3 images are dropped and its type
        // becomes 1, yet no message is shown.
        EXPECT_EQ(sprite.SpriteType(), 1);
        EXPECT_EQ(sprite.NumberOfSpritesInFile(), 0);
    }
    Sprite s16 = TwoImages(1);
    EXPECT_FALSE(s16.LoadS16File(Write(Bytes({1, 0, 0, 0, 0, 0}), "none.s16")));
    // For the .s16 case, flag 1 leaves type 3 with no images.
    EXPECT_EQ(s16.SpriteType(), 3);
    EXPECT_EQ(s16.NumberOfSpritesInFile(), 0);
    EXPECT_TRUE(messages.Empty());
}

// Builds the 6-byte .s16 header, storing the count as its 16-bit two's-complement pattern.
std::string S16Header(uint32_t flags, int16_t count)
{
    std::string out;
    PutU32(out, flags);
    PutU16(out, uint16_t(count));
    return out;
}

// One 8-byte table entry, laid out the same way in both formats.
std::string Entry(uint32_t offset, int16_t width, int16_t height)
{
    std::string out;
    PutU32(out, offset);
    PutU16(out, uint16_t(width));
    PutU16(out, uint16_t(height));
    return out;
}

TEST_F(SpriteFile, DamagedFilesAreRefusedWithAReasonAndChangeNothing)
{
    // With count 2 the table needs 6 + 16 = 22 bytes, but the file has 14. Count 32767 needs a
    // table of 262142 bytes. The single-image files are 16 bytes long, so offset 17 starts past
    // the end. 16384 × 8193 × 2 bytes is 256 MiB plus one 32 KiB row, against 2 bytes of pixel
    // data.
    const struct {
        const char* what;
        std::string file;
        std::string reason;
    } cases[] = {
        {"pixel format 2", S16Header(2, 1) + Entry(14, 1, 1) + "ab",
         "The pixel format flag is neither 0 (5-5-5) nor 1 (5-6-5)."},
        {"table cut short", S16Header(1, 2) + Entry(22, 1, 1), "The image table runs past the end of the file."},
        {"largest count, tiny file", S16Header(0, 32767), "The image table runs past the end of the file."},
        {"width 0", S16Header(1, 1) + Entry(14, 0, 1) + "ab", "An image has a width or height of 0 or less."},
        {"negative height", S16Header(1, 1) + Entry(14, 1, -1) + "ab", "An image has a width or height of 0 or less."},
        {"offset past the end", S16Header(1, 1) + Entry(17, 1, 1) + "ab", "An image starts past the end of the file."},
        {"huge offset", S16Header(1, 1) + Entry(0xFFFFFFFF, 1, 1) + "ab", "An image starts past the end of the file."},
        {"largest image in a tiny file", S16Header(1, 1) + Entry(14, 32767, 32767) + "ab",
         "The images need far more pixel data than the file holds."},
        {"just over 256 MiB of pixels", S16Header(1, 1) + Entry(14, 16384, 8193) + "ab",
         "The images need far more pixel data than the file holds."},
    };
    for (const auto& test : cases) {
        messages.Clear();
        const std::string path = Write(test.file, "damaged.s16");
        // The sprite starts with two type-1 images, so the test can see that a refused load
        // changes neither its type, nor its count, nor its image objects.
        Sprite sprite = TwoImages(1);
        const auto firstImage = sprite.SpriteImages(1);
        EXPECT_FALSE(sprite.LoadS16File(path)) << test.what;
        EXPECT_EQ(sprite.SpriteType(), 1) << test.what;
        EXPECT_EQ(sprite.NumberOfSpritesInFile(), 2) << test.what;
        // The pointers are compared, so the very same first image object must still be in place.
        EXPECT_EQ(sprite.SpriteImages(1), firstImage) << test.what;
        ASSERT_EQ(messages.Messages().size(), 1u) << test.what;
        // The reason follows the path after a blank line.
        EXPECT_EQ(messages.Last().text, "Error reading file '" + path + "':\n\n" + test.reason) << test.what;
        EXPECT_EQ(messages.Last().title, "Loading File...") << test.what;
        EXPECT_EQ(messages.Last().icon, platform::MessageIcon::Exclamation) << test.what;
    }
}

TEST_F(SpriteFile, S16WithAnUnknownPixelFormatLeavesANewSpriteUnset)
{
    Sprite sprite;
    // A new sprite's type stays 0 when the flag is neither 0 nor 1.
    EXPECT_FALSE(sprite.LoadS16File(Write(S16Header(2, 1) + Entry(14, 1, 1) + "ab", "odd.s16")));
    EXPECT_EQ(sprite.SpriteType(), 0);
}

TEST_F(SpriteFile, SprTablesAreCheckedLikeS16Tables)
{
    // Count 1 puts the end of the table at byte 10. Offset 10 equals the file's length and already
    // counts as starting past the end.
    std::string file = Bytes({1, 0}) + Entry(10, 2, 2);
    Sprite sprite;
    EXPECT_FALSE(sprite.LoadSpriteFile(Write(file)));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Last().text.find("An image starts past the end of the file."), std::string::npos);
}

TEST_F(SpriteFile, MissingFileIsReportedWhenLoading)
{
    const std::string path = testsupport::SandboxPath("absent.spr");
    Sprite sprite;
    // Each loader reports its own failure, hence two messages for the two calls.
    EXPECT_FALSE(sprite.LoadSpriteFile(path));
    EXPECT_FALSE(sprite.LoadS16File(path));
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Last().text, "Error opening file '" + path + "':\n\nNo such file or directory");
    EXPECT_EQ(messages.Last().title, "Loading File...");
    // A load that cannot open its file leaves the type unset.
    EXPECT_EQ(sprite.SpriteType(), 0);
}

TEST_F(SpriteFile, WriteToAMissingFolderIsReported)
{
    const std::string path = testsupport::SandboxPath("no/such/folder.spr");
    EXPECT_FALSE(TwoImages(1).Save(path));
    // Saving as type 1 and saving as type 3 each report the open failure.
    EXPECT_FALSE(TwoImages(3).Save(path));
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Last().text, "Error opening file '" + path + "':\n\nNo such file or directory");
    EXPECT_EQ(messages.Last().title, "Saveing File...");
    EXPECT_EQ(messages.Last().icon, platform::MessageIcon::Exclamation);
}

TEST_F(SpriteFile, SavingOverALongerFileLeavesExactlyTheNewLength)
{
    const std::string path = Write(std::string(1000, 'x'), "long.spr");
    // SaveSpriteFile, called directly, must cut the old 1000 bytes back to the 35 of the new file.
    ASSERT_TRUE(TwoImages(1).SaveSpriteFile(path));
    EXPECT_EQ(ReadBack(path).size(), 35u);
}

TEST_F(SpriteFile, SaveWithoutATypeWritesNothing)
{
    Sprite sprite;
    const std::string path = testsupport::SandboxPath("untyped.spr");
    // A type-0 sprite cannot be saved: no file is created and no message is shown.
    EXPECT_FALSE(sprite.Save(path));
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(path, bytes));
    EXPECT_TRUE(messages.Empty());
}

TEST_F(SpriteFile, EachImageStoresExactlyItsSize)
{
    // An image whose pixel array is longer or shorter than its size keeps
    // every offset of the file true.
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(1));
    // Five pixels are given for a 2 × 1 image; only the first two are written.
    ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Pixels({1, 2, 3, 4, 5}), 2, 1)));
    // One pixel is given for a 2 × 1 image; the missing pixel is written as 0, so image 2 still
    // starts at 18 + 2 = 20.
    ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Pixels({6}), 2, 1)));
    const std::string path = testsupport::SandboxPath("odd.spr");
    ASSERT_TRUE(sprite.Save(path));
    EXPECT_EQ(ReadBack(path), Bytes({2, 0}) + Entry(18, 2, 1) + Entry(20, 2, 1) + Bytes({1, 2, 6, 0}));
}

} // namespace
