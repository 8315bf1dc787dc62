/*
 * Checks importing and exporting a document's picture through sprite files (.s16, .spr) and bitmap
 * files (.bmp). ImportPicture chooses a reader by the file ending, takes the first image and
 * converts it to the document's depth: 8 bits for game 1 and 16 bits in 565 form for game 2.
 * ExportPicture writes a converted copy and leaves the document's picture unchanged. The helpers
 * build bitmaps and write sprite or bitmap files in the test sandbox.
 */
#include "core/document/cob.h"
#include "core/media/game_palette.h"
#include "core/media/sprite.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_bytes.h"
#include "test_documents.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

namespace {

using document::COB;
using namespace testbytes;

// Selects a new agent for game 2 unless withAgent is false, because the picture of a game 2
// document belongs to the selected agent.
COB NewDocument(int game, bool withAgent = true)
{
    COB cob = testdocuments::NewDocument(game);
    if (game == 2 && withAgent)
        cob.SetSelectedAgent(cob.AddAgent());
    return cob;
}

media::Bitmap Image(int depth, int width, int height, const std::string& pixels)
{
    media::Bitmap image;
    image.SetBitsPerPixel(static_cast<std::int16_t>(depth));
    image.SetWidth(static_cast<std::int16_t>(width));
    image.SetHeight(static_cast<std::int16_t>(height));
    image.SetPixelArray(Pixels(pixels));
    return image;
}

// Writes the images as a 565 sprite file under a fixed sandbox name and returns its path, so each
// call overwrites the previous file.
std::string WriteS16(const std::vector<media::Bitmap>& images)
{
    media::Sprite sprite;
    sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
    for (const media::Bitmap& image : images)
        EXPECT_TRUE(sprite.AddSpriteImage(std::make_shared<media::Bitmap>(image)));
    const std::string path = testsupport::SandboxPath("three.s16");
    EXPECT_TRUE(sprite.SaveS16File(path));
    return path;
}

// A 2 x 1 bitmap of 24 bits: blue then red, one row padded to 8 bytes.
std::string Write24BitBitmap()
{
    const std::string pixels = std::string("\xFF\x00\x00\x00\x00\xFF", 6) + std::string(2, '\0');
    // The 40-byte info header follows the 14-byte file header, so the pixels start at offset 54
    // and the file size is 54 plus 8.
    const std::string info = LE32(40) + LE32(2) + LE32(1) + LE16(1) + LE16(24) + LE32(0)
        + LE32(static_cast<std::int64_t>(pixels.size())) + LE32(2835) + LE32(2835) + LE32(0) + LE32(0);
    const std::string header = "BM" + LE32(14 + 40 + static_cast<std::int64_t>(pixels.size())) + LE32(0) + LE32(54);
    const std::string path = testsupport::SandboxPath("two.bmp");
    EXPECT_TRUE(platform::WriteFileAtomically(path, header + info + pixels));
    return path;
}

TEST(COBPicture, ThreeImageS16IntoCreatures1GivesTheFirstImageIn8Bits)
{
    // Three images of different sizes are written, and only the first one (3 x 2) is imported.
    const std::string path = WriteS16({Image(16, 3, 2, std::string(12, '\x1F')), Image(16, 5, 5, std::string(50, '\0')),
                                       Image(16, 1, 1, std::string("\x00\xF8", 2))});
    COB cob = NewDocument(1);
    // A preset value of 7 shows that the import overwrites nPicUnknown with the new width.
    cob.SetnPicUnknown(7);
    ASSERT_TRUE(cob.ImportPicture(path));
    EXPECT_EQ(cob.Picture()->BitsPerPixel(), 8);
    EXPECT_EQ(cob.nPicWidth(), 3);
    EXPECT_EQ(cob.nPicHeight(), 2);
    EXPECT_EQ(cob.Picture()->PixelBytes().size(), 6u);
    // The games' files hold the picture's width again after its size.
    EXPECT_EQ(cob.nPicUnknown(), 3);
    // The width stored after the picture size survives a save and a reload.
    const std::string saved = testsupport::SandboxPath("imported.cob");
    ASSERT_TRUE(cob.Save(saved));
    COB back;
    ASSERT_TRUE(back.LoadCOBFile(saved));
    EXPECT_EQ(back.nPicUnknown(), 3);
}

TEST(COBPicture, TwentyFourBitBitmapIntoCreatures2Gives565)
{
    COB cob = NewDocument(2);
    ASSERT_TRUE(cob.ImportPicture(Write24BitBitmap()));
    EXPECT_EQ(cob.Picture()->BitsPerPixel(), 16);
    EXPECT_EQ(cob.nPicWidth(), 2);
    // Pure blue becomes 0x001F and pure red 0xF800, each stored low byte first.
    EXPECT_EQ(cob.Picture()->PixelBytes(), Pixels(std::string("\x1F\x00\x00\xF8", 4)));
}

TEST(COBPicture, EightBitBitmapIntoCreatures1KeepsItsPixels)
{
    // The game palette is loaded before the 8-bit bitmap is written and read back.
    media::InitialisePalettePath();
    media::LoadCreaturesPalette();
    const std::string path = testsupport::SandboxPath("eight.bmp");
    ASSERT_TRUE(Image(8, 2, 2, "\x0B\x0C\x0D\x64").SaveBitmapFile(path));
    COB cob = NewDocument(1);
    ASSERT_TRUE(cob.ImportPicture(path));
    EXPECT_EQ(*cob.Picture(), Image(8, 2, 2, "\x0B\x0C\x0D\x64"));
}

TEST(COBPicture, OtherEndingChangesNothingAndMissingAgentReadsNothing)
{
    platform::MessageRecorder boxes;
    COB cob = NewDocument(1);
    *cob.Picture() = Image(8, 1, 1, "\x05");
    // An unsupported ending returns true and leaves the picture as it was.
    EXPECT_TRUE(cob.ImportPicture(testsupport::SandboxPath("picture.png")));
    EXPECT_EQ(*cob.Picture(), Image(8, 1, 1, "\x05"));

    // With no agent selected, every supported ending returns false before any file is opened, so
    // the missing files raise no message.
    COB empty = NewDocument(2, false);
    for (const char* name : {"x.spr", "x.S16", "x.bmp"})
        EXPECT_FALSE(empty.ImportPicture(testsupport::SandboxPath(name))) << name;
    EXPECT_TRUE(boxes.Empty()) << "nothing was read";
}

TEST(COBPicture, UnreadableFileShowsItsReadersMessageAndKeepsThePicture)
{
    platform::MessageRecorder boxes;
    COB cob = NewDocument(2);
    *cob.Picture() = Image(16, 1, 1, "\x01\x02");
    // A missing sprite file gives one message from its reader and leaves the picture unchanged.
    EXPECT_FALSE(cob.ImportPicture(testsupport::SandboxPath("missing.s16")));
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(*cob.Picture(), Image(16, 1, 1, "\x01\x02"));
}

TEST(COBPicture, ExportConvertsACopy)
{
    COB cob = NewDocument(1);
    *cob.Picture() = Image(8, 2, 1, "\x0B\x0C");
    const std::string path = testsupport::SandboxPath("out.s16");
    // A game 1 picture at 8 bits exported to .s16 gives a 565 sprite with one image, while the
    // document keeps its 8-bit picture.
    ASSERT_TRUE(cob.ExportPicture(path));
    EXPECT_EQ(*cob.Picture(), Image(8, 2, 1, "\x0B\x0C"));
    media::Sprite sprite;
    ASSERT_TRUE(sprite.LoadS16File(path));
    EXPECT_EQ(sprite.SpriteType(), media::kSpriteTypeCreatures2565);
    ASSERT_EQ(sprite.NumberOfSpritesInFile(), 1);
    // Sprite images are addressed from 1.
    EXPECT_EQ(sprite.SpriteImages(1)->Width(), 2);

    COB agent = NewDocument(2);
    *agent.Picture() = Image(16, 1, 1, std::string("\x1F\x00", 2));
    const std::string spr = testsupport::SandboxPath("out.spr");
    // A 16-bit game 2 picture exported to .spr gives an 8-bit image.
    ASSERT_TRUE(agent.ExportPicture(spr));
    EXPECT_EQ(agent.Picture()->BitsPerPixel(), 16);
    ASSERT_TRUE(sprite.LoadSpriteFile(spr));
    EXPECT_EQ(sprite.SpriteImages(1)->BitsPerPixel(), 8);

    // An ending with no writer returns false, and so does a game 2 document with no agent
    // selected.
    EXPECT_FALSE(agent.ExportPicture(testsupport::SandboxPath("out.txt")));
    EXPECT_FALSE(NewDocument(2, false).ExportPicture(spr));
}

} // namespace
