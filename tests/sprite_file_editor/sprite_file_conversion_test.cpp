/*
 * Tests sprite file conversion. ConvertedFileName builds an output path from the source, an output
 * folder, a naming option with prefix and suffix, and the target type. ConvertSpriteFile loads a
 * source, changes its type and writes the result, which must match byte for byte what
 * media::Sprite itself saves. When the load fails it writes nothing. FindSharedTarget and
 * FindOverwrittenSource check parallel source and target lists of a batch for clashes, comparing
 * paths as the files they name rather than as text.
 */
#include "sprite_file_editor/sprite_file_conversion.h"

#include "core/media/sprite.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

using namespace frambly;
using testsupport::ReadFileOrMissing;
using testsupport::SandboxPath;

namespace {

// A small S16 5-6-5 file of two images with distinct colours.
std::string WriteS16(const std::string& name)
{
    media::Sprite sprite;
    sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
    for (int16_t width : {2, 3}) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * 2; ++i) {
            // The shift moves the 0xF800 bit group down 5 bits per step, repeating every three
            // pixels, and i * 33 adds variation. For i = 1: 0x07C0 | 33 is 0x07E1, stored low byte
            // first as 0xE1, 0x07.
            const uint16_t word = uint16_t(0xF800 >> (i % 3 * 5)) | uint16_t(i * 33);
            pixels.push_back(uint8_t(word & 0xFF));
            pixels.push_back(uint8_t(word >> 8));
        }
        EXPECT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(pixels, width, 2)));
    }
    const std::string path = SandboxPath(name);
    // The file lands in the test sandbox, and its path is returned for the conversion calls.
    EXPECT_TRUE(sprite.Save(path));
    return path;
}

} // namespace

TEST(SpriteFileConversion, NamesFollowTheFolderAndTheOption)
{
    struct Case {
        const char* source;
        const char* folder;
        ConvertedNaming naming;
        int32_t type;
        const char* expected;
    };
    const auto original = ConvertedNaming::OriginalName;
    for (const Case& c : {Case{"/A/walk.s16", "", original, 1, "/A/walk.spr"},
                          Case{"/A/walk.spr", "", original, 1, "/A/walk.spr"},
                          Case{"/A/walk.spr", "/Out/", ConvertedNaming::Prefix, 1, "/Out/new_walk.spr"},
                          Case{"/A/walk.spr", "/Out/", ConvertedNaming::Prefix, 3, "/Out/new_walk.s16"},
                          Case{"/A/walk.spr", "/Out/", ConvertedNaming::Suffix, 3, "/Out/walk_565.s16"},
                          Case{"/A/walk.spr", "/Out/", original, 2, "/Out/walk.s16"},
                          Case{"/A/walk.old.spr", "", ConvertedNaming::Suffix, 2, "/A/walk.old_565.s16"},
                          Case{"/A.d/walk", "", ConvertedNaming::Suffix, 1, "/A.d/walk.spr"}}) {
        // Type 1 gives .spr and types 2 and 3 give .s16. An empty folder keeps the source folder.
        // The prefix goes before the base name and the suffix after it. Only the last extension is
        // replaced, so walk.old keeps its dot. In /A.d/walk the folder's dot is not an extension,
        // and there the expected name gains .spr with no suffix.
        EXPECT_EQ(ConvertedFileName(c.source, c.folder, c.naming, "new_", "_565", c.type), c.expected) << c.source;
    }
}

TEST(SpriteFileConversion, WritesWhatTheSpriteClassWrites)
{
    const std::string source = WriteS16("walk.s16");
    media::Sprite expected;
    // The expected file comes from loading, retyping and saving with media::Sprite directly, so
    // the conversion is held to that exact output.
    ASSERT_TRUE(expected.LoadS16File(source));
    ASSERT_TRUE(expected.SetSpriteType(media::kSpriteTypeCreatures1));
    ASSERT_TRUE(expected.Save(SandboxPath("expected.spr")));

    EXPECT_EQ(ConvertSpriteFile(source, media::kSpriteTypeCreatures1, SandboxPath("walk.spr")),
              ConversionResult::Converted);
    EXPECT_EQ(ReadFileOrMissing(SandboxPath("walk.spr")), ReadFileOrMissing(SandboxPath("expected.spr")));
}

TEST(SpriteFileConversion, AFileConvertedOntoItselfIsReplacedWhole)
{
    const std::string source = WriteS16("walk.s16");
    media::Sprite expected;
    ASSERT_TRUE(expected.LoadS16File(source));
    ASSERT_TRUE(expected.SetSpriteType(media::kSpriteTypeCreatures2555));
    ASSERT_TRUE(expected.Save(SandboxPath("expected.s16")));

    // Target and source are the same path here. The result must equal a full fresh save, with
    // nothing of the old file left.
    EXPECT_EQ(ConvertSpriteFile(source, media::kSpriteTypeCreatures2555, source), ConversionResult::Converted);
    EXPECT_EQ(ReadFileOrMissing(source), ReadFileOrMissing(SandboxPath("expected.s16")));
}

TEST(SpriteFileConversion, ASourceThatCannotBeReadWritesNothing)
{
    platform::MessageRecorder boxes;
    const std::string damaged = testsupport::WriteSandboxFile("damaged.spr", std::string("\x05\x00\x01", 3));
    const std::string text = testsupport::WriteSandboxFile("notes.txt", "hello");
    // A three-byte damaged file and a plain text file both fail to load, and the check below shows
    // no output file was created.
    EXPECT_EQ(ConvertSpriteFile(damaged, 1, SandboxPath("out.spr")), ConversionResult::LoadFailed);
    EXPECT_EQ(ConvertSpriteFile(text, 1, SandboxPath("out.spr")), ConversionResult::LoadFailed);
    EXPECT_EQ(ReadFileOrMissing(SandboxPath("out.spr")), "<missing>");
}

TEST(SpriteFileConversionSharedTarget, PathsAreComparedAsTheFilesTheyName)
{
    EXPECT_FALSE(FindSharedTarget({"/a/x.s16", "/a/y.s16"}, {"/o/x.spr", "/o/y.spr"}));
    // Both sources name one file, so the single shared target is no clash.
    EXPECT_FALSE(FindSharedTarget({"/a/x.s16", "/a//x.s16"}, {"/o/x.spr", "/o/x.spr"}));
    // Targets pair with sources by position. /o/x.spr and /o//x.spr name one file, so the first
    // and third entries clash. The report gives both sources and the later target as it was
    // written.
    const auto shared = FindSharedTarget({"/a/x.s16", "/a/y.s16", "/b/x.spr"}, {"/o/x.spr", "/o/y.spr", "/o//x.spr"});
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->firstSource, "/a/x.s16");
    EXPECT_EQ(shared->secondSource, "/b/x.spr");
    EXPECT_EQ(shared->target, "/o//x.spr");
}

TEST(SpriteFileConversionOverwrittenSource, ATargetThatIsAnotherSourceIsFoundAndOnesOwnIsNot)
{
    // Each entry targets its own file, /a/./x.spr being /a/x.spr, so nothing is overwritten.
    EXPECT_FALSE(FindOverwrittenSource({"/a/x.spr", "/a/x.spr"}, {"/a/./x.spr", "/a/x.spr"}));
    EXPECT_FALSE(FindOverwrittenSource({"/a/x.spr", "/a/y.spr"}, {"/a/x_1.spr", "/a/y_1.spr"}));
    // x's target /a//y.spr names y's source, so x is reported with the target as written and the
    // listed source it hits.
    const auto later = FindOverwrittenSource({"/a/x.spr", "/a/y.spr"}, {"/a//y.spr", "/a/y_1.spr"});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->source, "/a/x.spr");
    EXPECT_EQ(later->target, "/a//y.spr");
    EXPECT_EQ(later->listedSource, "/a/y.spr");
    // The clash is still reported when the hit source comes earlier in the list and would already
    // be converted.
    const auto earlier = FindOverwrittenSource({"/a/y.spr", "/a/x.spr"}, {"/a/y_1.spr", "/a/y.spr"});
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->source, "/a/x.spr") << "an entry converted already is replaced as well";
}
