/*
 * Tests writing and reading the C1 object file layout. It checks the exact bytes of a minimal
 * record and of a full one. It checks round trips with and without preserved formatting, and the
 * short and long forms of a script length. It checks that truncated input, impossible sizes and
 * scripts needing far more memory than the file are refused, as are records the layout cannot
 * hold. Every failed read or write must leave its output as it was.
 */
#include "core/document/c1_object_file.h"
#include "core/document/cob.h"
#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace testbytes;
using document::COBRecord;

COBRecord EmptyC1()
{
    COBRecord record;
    record.COBType = 1;
    return record;
}

// A writer failure counts as a test failure, and the writer's error text is reported.
std::string Write(const COBRecord& record, bool preserveFormatting = false)
{
    std::string bytes;
    std::string error;
    EXPECT_TRUE(document::WriteC1ObjectFile(record, preserveFormatting, bytes, error)) << error;
    return bytes;
}

// format is passed straight to the reader. The preserved-formatting round trips pass false, and
// the other tests keep the default true.
bool Read(const std::string& bytes, COBRecord& record, std::string& error, bool format = true)
{
    return document::ReadC1ObjectFile(bytes, format, record, error);
}

// The header: version, quantity, month, day, year, counts, quantity used.
std::string Header(int available, int month, int day, int year, int objectScripts, int installScripts, int used)
{
    // The field widths are 2+2+4+4+4+2+2+4 = 24 bytes. This is why the script length test looks
    // for the first script at offset 24.
    return LE16(1) + LE16(available) + LE32(month) + LE32(day) + LE32(year) + LE16(objectScripts)
        + LE16(installScripts) + LE32(used);
}

// After the header come a 32-bit width and height of 0, so no pixel bytes follow. Then the 16-bit
// field that BallDocument sets as nPicUnknown, a name length of 0, and the end byte.
const std::string kMinimalFile = Header(255, 0, 0, 0, 0, 0, 0) + LE32(0) + LE32(0) + LE16(0) + U8(0) + U8(0);

COBRecord BallDocument()
{
    COBRecord record = EmptyC1();
    document::C1Data& c1 = record.C1;
    c1.nQuantityAvailable = 10;
    c1.nQuantityUsed = 2;
    c1.nExpirationMonth = 3;
    c1.nExpirationDay = 14;
    c1.nExpirationYear = 1999;
    // The script carries an indentation and a star comment, which the default write drops.
    c1.ObjectScripts = {"scrp 2 1 1 9\r\n  setv va00 1 * count\r\nendm"};
    c1.InstallScripts = {"inst\r\nendm"};
    c1.nPicUnknown = 7;
    c1.sCOBName = "Ball";
    c1.Picture.SetBitsPerPixel(8);
    c1.Picture.SetWidth(2);
    c1.Picture.SetHeight(2);
    c1.Picture.SetPixelArray(Pixels("\x01\x02\x03\x04")); // top row 1 2
    return record;
}

// The object script is stored in 29 characters: CRLF becomes commas, and the indentation and star
// comment are gone. The pixels are stored as 3 4 then 1 2, the reverse of the record's row order.
const std::string kBallFile = Header(10, 3, 14, 1999, 1, 1, 2) + U8(29) + "scrp 2 1 1 9,setv va00 1,endm" + U8(9)
    + "inst,endm" + LE32(2) + LE32(2) + LE16(7) + "\x03\x04\x01\x02" + U8(4) + "Ball" + U8(0);

TEST(C1ObjectFile, MinimalDocumentHasItsExactBytes)
{
    EXPECT_EQ(Write(EmptyC1()), kMinimalFile);
    COBRecord back;
    std::string error;
    ASSERT_TRUE(Read(kMinimalFile, back, error)) << error;
    EXPECT_EQ(back, EmptyC1());
}

TEST(C1ObjectFile, ScriptsPictureAndNameHaveTheirExactBytes)
{
    EXPECT_EQ(Write(BallDocument()), kBallFile);
}

TEST(C1ObjectFile, ReadsBackFieldForField)
{
    COBRecord back;
    std::string error;
    // The record is written without preserved formatting and read with format on. The line breaks
    // come back, but the dropped comment and indentation do not.
    ASSERT_TRUE(Read(Write(BallDocument()), back, error)) << error;
    COBRecord expected = BallDocument();
    expected.C1.ObjectScripts = {"scrp 2 1 1 9\r\nsetv va00 1\r\nendm"}; // comments and indentation gone
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back.C1.Picture.PixelBytes(), Pixels("\x01\x02\x03\x04")) << "held top row first";
}

TEST(C1ObjectFile, PreservedFormattingKeepsScriptsAsEdited)
{
    COBRecord back;
    std::string error;
    // Writing with preserveFormatting and reading with format false gives back the script exactly
    // as edited.
    ASSERT_TRUE(Read(Write(BallDocument(), true), back, error, false)) << error;
    EXPECT_EQ(back, BallDocument());
}

TEST(C1ObjectFile, ScriptLengthUsesTheLongFormFrom255Characters)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Below 255 the length is one byte. The byte 255 is followed by a 16-bit length, so a
    // 255-character script takes three length bytes.
    for (const Case& c : {Case{254, U8(254)}, Case{255, U8(255) + LE16(255)}, Case{300, U8(255) + LE16(300)}}) {
        COBRecord record = EmptyC1();
        const std::string script(c.length, 'x');
        record.C1.InstallScripts = {script};
        const std::string bytes = Write(record);
        // No object scripts precede it, so the install script starts right after the 24-byte
        // header.
        EXPECT_EQ(bytes.substr(24, c.prefix.size() + c.length), c.prefix + script) << c.length;
        COBRecord back;
        std::string error;
        ASSERT_TRUE(Read(bytes, back, error)) << error;
        EXPECT_EQ(back.C1.InstallScripts, record.C1.InstallScripts) << c.length;
    }
}

TEST(C1ObjectFile, ReadingSkipsZeroBytesInTheNameAndIgnoresTheEndByte)
{
    // The name length is 4, covering a, zero, b, zero. The zero bytes are dropped, which leaves
    // "ab".
    const std::string bytes = Header(255, 0, 0, 0, 0, 0, 0) + LE32(0) + LE32(0) + LE16(0) + U8(4)
        + std::string("a\0b\0", 4); // no end byte at all
    COBRecord back;
    std::string error;
    ASSERT_TRUE(Read(bytes, back, error)) << error;
    EXPECT_EQ(back.C1.sCOBName, "ab");
}

TEST(C1ObjectFile, WidthZeroLeavesThePictureEmptyWhateverTheHeight)
{
    // A width of 0 with a height of 40 reads no pixel bytes and gives a picture equal to a default
    // Bitmap.
    const std::string bytes = Header(255, 0, 0, 0, 0, 0, 0) + LE32(0) + LE32(40) + LE16(0) + U8(0) + U8(0);
    COBRecord back;
    std::string error;
    ASSERT_TRUE(Read(bytes, back, error)) << error;
    EXPECT_EQ(back.C1.Picture, media::Bitmap{});
}

TEST(C1ObjectFile, ALongScriptLengthOfZeroOrLessIsAnEmptyScript)
{
    // There is one object and one install script, each with the 255 escape and then a 16-bit
    // length of 0 or -5. Both read as empty strings rather than failing.
    const std::string bytes = Header(255, 0, 0, 0, 1, 1, 0) + U8(255) + LE16(0) + U8(255) + LE16(-5) + LE32(0)
        + LE32(0) + LE16(0) + U8(0) + U8(0);
    COBRecord back;
    std::string error;
    ASSERT_TRUE(Read(bytes, back, error)) << error;
    EXPECT_EQ(back.C1.ObjectScripts, std::vector<std::string>{""});
    EXPECT_EQ(back.C1.InstallScripts, std::vector<std::string>{""});
}

TEST(C1ObjectFile, EveryTruncationIsRefused)
{
    // The end byte after the name is not read, so the last byte may go.
    for (std::size_t length = 0; length + 1 < kBallFile.size(); ++length) {
        COBRecord back = EmptyC1();
        back.C1.sCOBName = "untouched";
        std::string error;
        // Each prefix must fail with an error text and keep the preset name. This shows that the
        // record is not filled from a partly read file.
        EXPECT_FALSE(Read(kBallFile.substr(0, length), back, error)) << length;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(back.C1.sCOBName, "untouched") << "a failed read fills nothing";
    }
}

TEST(C1ObjectFile, ImpossibleSizesAreRefused)
{
    const std::string start = Header(255, 0, 0, 0, 0, 0, 0);
    const std::string tail = LE16(0) + std::string(64, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Script counts are signed 16-bit values and are refused when negative. A width with zero or
    // negative height is refused. A width of 40000 needs more than 16 bits. 30000x30000 pixels
    // cannot come from the few bytes present. 32767 scripts cannot fit in one more byte.
    const Case cases[] = {
        {"negative object script count", Header(255, 0, 0, 0, -1, 0, 0) + std::string(64, '\0')},
        {"negative install script count", Header(255, 0, 0, 0, 0, -3, 0) + std::string(64, '\0')},
        {"height zero with a width", start + LE32(2) + LE32(0) + tail},
        {"negative height", start + LE32(2) + LE32(-2) + tail},
        {"width beyond 16 bits", start + LE32(40000) + LE32(1) + tail},
        {"picture larger than the file", start + LE32(30000) + LE32(30000) + tail},
        {"script count beyond the file", Header(255, 0, 0, 0, 32767, 0, 0) + U8(0)},
    };
    for (const Case& c : cases) {
        COBRecord back;
        std::string error;
        EXPECT_FALSE(Read(c.bytes, back, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// An empty script is one byte in the file and a whole string object in
// memory: a file of little more than empty scripts is refused, naming them;
// thousands of real scripts are read.
TEST(C1ObjectFile, ScriptsThatNeedFarMoreMemoryThanTheFileAreRefused)
{
    // There are 32767 scripts of each kind, each a single zero length byte. So 65534 file bytes
    // would become 65534 string objects.
    const std::string emptyScripts = Header(255, 0, 0, 0, 32767, 32767, 0) + std::string(2 * 32767, '\0')
        + LE32(0) + LE32(0) + LE16(0) + U8(0) + U8(0);
    COBRecord back = EmptyC1();
    back.C1.sCOBName = "untouched";
    std::string error;
    EXPECT_FALSE(Read(emptyScripts, back, error));
    EXPECT_EQ(error, "the scripts need more memory than a file of this size is allowed");
    EXPECT_EQ(back.C1.sCOBName, "untouched");

    COBRecord manyScripts = BallDocument();
    // 40000 non-empty scripts still read back. The refusal above depends on memory compared with
    // file size, not on the script count alone.
    manyScripts.C1.ObjectScripts.assign(20000, "scrp 2 1 1 9\r\nsetv va00 1\r\nendm");
    manyScripts.C1.InstallScripts.assign(20000, "inst\r\nendm");
    ASSERT_TRUE(Read(Write(manyScripts), back, error)) << error;
    EXPECT_EQ(back, manyScripts);
}

TEST(C1ObjectFile, DocumentsTheLayoutCannotHoldAreRefused)
{
    COBRecord longName = EmptyC1();
    // A name of 256 characters is longer than 255. A script of 32768 characters is longer than
    // 32767. A width of 3 with height 2 no longer matches the four pixel bytes.
    longName.C1.sCOBName = std::string(256, 'n');
    COBRecord longScript = EmptyC1();
    longScript.C1.ObjectScripts = {std::string(32768, 's')};
    COBRecord wrongPicture = BallDocument();
    wrongPicture.C1.Picture.SetWidth(3);
    for (const COBRecord* record : {&longName, &longScript, &wrongPicture}) {
        std::string bytes = "old";
        std::string error;
        EXPECT_FALSE(document::WriteC1ObjectFile(*record, true, bytes, error));
        EXPECT_FALSE(error.empty());
        // A refused write leaves the output string exactly as it was.
        EXPECT_EQ(bytes, "old");
    }
    COBRecord fits = EmptyC1();
    // 255 and 32767 are the longest name and script that are written and read back.
    fits.C1.sCOBName = std::string(255, 'n');
    fits.C1.ObjectScripts = {std::string(32767, 's')};
    COBRecord back;
    std::string error;
    ASSERT_TRUE(Read(Write(fits, true), back, error, false)) << error;
    EXPECT_EQ(back, fits);
}

} // namespace
