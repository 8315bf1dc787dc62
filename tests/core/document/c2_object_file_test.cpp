/*
 * Tests the C2 object file layout, which is the signature "cob2" followed by chunks. Each chunk is
 * a four-character tag, a 32-bit size and a payload, holding an agent, an embedded file or the
 * author block. The tests check exact bytes and round trips, chunk order, and unknown tags. They
 * also check the three read results. Refusals are checked for truncated input, impossible sizes,
 * counts needing far more memory than the file, and records the layout cannot hold. A failed read
 * or write must leave its output untouched.
 */
#include "core/document/c2_object_file.h"
#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace testbytes;
using document::C2ReadResult;
using document::COBRecord;

COBRecord EmptyC2()
{
    COBRecord record;
    record.COBType = 2;
    return record;
}

std::string Write(const COBRecord& record, bool preserveFormatting = false)
{
    std::string bytes;
    std::string error;
    EXPECT_TRUE(document::WriteC2ObjectFile(record, preserveFormatting, bytes, error)) << error;
    return bytes;
}

// Also checks that an error text is set exactly when the result is Damaged. So Read and NotC2File
// both leave it empty.
C2ReadResult Read(const std::string& bytes, COBRecord& record, bool keepFormatting = false)
{
    std::string error;
    const C2ReadResult result = document::ReadC2ObjectFile(bytes, keepFormatting, record, error);
    EXPECT_EQ(result == C2ReadResult::Damaged, !error.empty()) << error;
    return result;
}

// A default agent is InjectionAmount -1, zeros for the fixed fields, and the name "New Agent"
// followed by three empty texts. It ends with four zero 16-bit values: event script count,
// required file count, and picture width and height.
const std::string kNewAgentPayload = LE16(-1) + LE32(0) + LE32(0) + U8(0) + U8(0) + LE16(0) + LE32(0) + LE32(0)
    + LE32(0) + Z("New Agent") + Z("") + Z("") + Z("") + LE16(0) + LE16(0) + LE16(0) + LE16(0);

COBRecord FullDocument()
{
    COBRecord record = EmptyC2();
    document::Agent agent;
    agent.InjectionAmount = 3;
    agent.KeptValue1 = 0x11223344;
    agent.InjectionDelay = 60;
    agent.ExpiryDay = 31;
    agent.ExpiryMonth = 12;
    agent.ExpiryYear = 2025;
    agent.KeptValue2 = 5;
    agent.KeptValue3 = 6;
    agent.KeptValue4 = -7;
    agent.Name = "Hum";
    agent.Description = "A humming box";
    agent.InstallScript = "inst\r\nnew: simp hum 1 0 0\r\nendm";
    agent.RemoverScript = "inst\r\nkill targ\r\nendm";
    agent.EventScripts = {"scrp 2 21 1 1\r\nsndc hum1\r\nendm"};
    // Each required file is a 16-bit number and a zero-terminated name in the payload, in list
    // order.
    agent.RequiredFileList = {{1, "hum1.wav"}, {0, "hum.s16"}};
    agent.Picture.SetBitsPerPixel(16);
    agent.Picture.SetWidth(2);
    agent.Picture.SetHeight(1);
    agent.Picture.SetPixelArray(Pixels(std::string("\x1F\x00\x00\xF8", 4))); // blue, red
    record.Agents = {agent};
    record.SelectedAgent = 0;
    // The file chunk writes the data length, here 6, between the second number and the name. The
    // data follows the name.
    record.EmbeddedFiles = {{1, 42, "hum1.wav", Pixels(std::string("RIFF\0x", 6))}};
    record.Author = {true, 24, 12, 1999, 1, 2, "Ann", "ann@example.org", "http://example.org/", "Hi"};
    return record;
}

// Texts end with a zero byte, and CRLF in scripts becomes commas. The two counts precede their
// lists, and the 16-bit pixels follow width 2 and height 1.
const std::string kFullAgentPayload = LE16(3) + LE32(0x11223344) + LE32(60) + U8(31) + U8(12) + LE16(2025)
    + LE32(5) + LE32(6) + LE32(-7) + Z("Hum") + Z("A humming box") + Z("inst,new: simp hum 1 0 0,endm")
    + Z("inst,kill targ,endm") + LE16(1) + Z("scrp 2 21 1 1,sndc hum1,endm") + LE16(2) + LE16(1) + Z("hum1.wav")
    + LE16(0) + Z("hum.s16") + LE16(2) + LE16(1) + std::string("\x1F\x00\x00\xF8", 4);

// The author chunk holds two bytes, a 16-bit number, two more bytes, and four zero-terminated
// texts, matching the order of the Author fields.
const std::string kFullFile = "cob2" + Chunk("agnt", kFullAgentPayload)
    + Chunk("file", LE16(1) + LE32(42) + LE32(6) + Z("hum1.wav") + std::string("RIFF\0x", 6))
    + Chunk("auth", U8(24) + U8(12) + LE16(1999) + U8(1) + U8(2) + Z("Ann") + Z("ann@example.org")
                        + Z("http://example.org/") + Z("Hi"));

TEST(C2ObjectFile, OneNewAgentHasItsExactBytes)
{
    COBRecord record = EmptyC2();
    record.Agents.emplace_back();
    record.SelectedAgent = 0;
    const std::string expected = "cob2" + Chunk("agnt", kNewAgentPayload);
    EXPECT_EQ(Write(record), expected);
    COBRecord back;
    ASSERT_EQ(Read(expected, back), C2ReadResult::Read);
    EXPECT_EQ(back, record);
}

TEST(C2ObjectFile, RequiredFileEmbeddedFileAndAuthorBlockHaveTheirExactBytes)
{
    EXPECT_EQ(Write(FullDocument()), kFullFile);
}

TEST(C2ObjectFile, ReadsBackFieldForField)
{
    COBRecord back;
    ASSERT_EQ(Read(kFullFile, back), C2ReadResult::Read);
    EXPECT_EQ(back, FullDocument());
    COBRecord kept;
    // With preserved formatting on both sides, the record also comes back unchanged.
    ASSERT_EQ(Read(Write(FullDocument(), true), kept, true), C2ReadResult::Read);
    EXPECT_EQ(kept, FullDocument());
}

TEST(C2ObjectFile, UnknownChunkBetweenAgentsIsSkippedAndNotWrittenBack)
{
    // Tags compare with case. Only lowercase "agnt" makes an agent, so "xtra" and "AGNT" are
    // skipped, two agents remain, and only those two are written back.
    const std::string bytes = "cob2" + Chunk("agnt", kNewAgentPayload) + Chunk("xtra", "\x01\x02\x03")
        + Chunk("AGNT", kNewAgentPayload) + Chunk("agnt", kNewAgentPayload);
    COBRecord back;
    ASSERT_EQ(Read(bytes, back), C2ReadResult::Read);
    EXPECT_EQ(back.Agents.size(), 2u) << "tags compare with case";
    EXPECT_EQ(Write(back), "cob2" + Chunk("agnt", kNewAgentPayload) + Chunk("agnt", kNewAgentPayload));
}

TEST(C2ObjectFile, ChunksInAnyOrderAndKnownSizesUnchecked)
{
    // The agent chunk claims 9999 bytes, yet the file chunk after it is still found, so the reader
    // follows the agent's fields and not its size. The file chunk has a length of 0 and no data
    // bytes.
    const std::string bytes = "cob2" + Chunk("auth", U8(1) + U8(2) + LE16(3) + U8(4) + U8(5) + std::string(4, '\0'))
        + "agnt" + LE32(9999) + kNewAgentPayload + Chunk("file", LE16(0) + LE32(0) + LE32(0) + Z("e.s16"));
    COBRecord back;
    ASSERT_EQ(Read(bytes, back), C2ReadResult::Read);
    EXPECT_TRUE(back.Author.AuthorBlock);
    EXPECT_EQ(back.Author.AuthorYear, 3);
    EXPECT_EQ(back.Agents.size(), 1u);
    ASSERT_EQ(back.EmbeddedFiles.size(), 1u);
    EXPECT_TRUE(back.EmbeddedFiles[0].Data.empty());
}

TEST(C2ObjectFile, FileWithoutAgentsHasNoSelection)
{
    COBRecord back;
    // The bare signature is a valid file. It has no agents, so SelectedAgent is -1.
    ASSERT_EQ(Read("cob2", back), C2ReadResult::Read);
    EXPECT_TRUE(back.Agents.empty());
    EXPECT_EQ(back.SelectedAgent, -1);
    EXPECT_EQ(back.COBType, 2);
}

TEST(C2ObjectFile, AuthorBlockSwitchedOffWritesNoAuthorChunk)
{
    COBRecord record = FullDocument();
    record.Author.AuthorBlock = false;
    const std::string bytes = Write(record);
    EXPECT_EQ(bytes.find("auth"), std::string::npos);
    // Without the author chunk, the output equals kFullFile up to where its auth chunk began.
    EXPECT_EQ(bytes, kFullFile.substr(0, bytes.size()));
}

TEST(C2ObjectFile, FirstStoredRowIsTheTopRow)
{
    COBRecord record = EmptyC2();
    record.Agents.emplace_back();
    media::Bitmap& picture = record.Agents[0].Picture;
    picture.SetBitsPerPixel(16);
    picture.SetWidth(1);
    picture.SetHeight(2);
    picture.SetPixelArray(Pixels("\x01\x02\x03\x04"));
    // A 1x2 picture keeps its rows in stored order. The first row written is the record's first
    // row.
    EXPECT_TRUE(Write(record).ends_with(LE16(1) + LE16(2) + "\x01\x02\x03\x04"));
}

TEST(C2ObjectFile, SignatureOtherThanCob2IsNotACreatures2File)
{
    COBRecord back;
    // Case matters: "COB2" is refused just like a short or an empty input.
    for (const std::string bytes : {"cob1", "co", "", "COB2"})
        EXPECT_EQ(Read(bytes, back), C2ReadResult::NotC2File) << bytes;
}

// A cut inside a chunk is damaged; a cut that leaves less than a tag after
// the last whole chunk is the end of the file.
TEST(C2ObjectFile, EveryTruncationIsRefusedOrEndsAtAWholeChunk)
{
    // Walks kFullFile and records each chunk's end, starting with 4 for the signature. The size is
    // taken from the low two bytes of the 32-bit field, which is enough for these small chunks.
    std::vector<std::size_t> chunkEnds{4};
    for (std::size_t at = 4; at < kFullFile.size();) {
        const std::size_t size = static_cast<unsigned char>(kFullFile[at + 4])
            | (static_cast<unsigned char>(kFullFile[at + 5]) << 8);
        at += 8 + size;
        chunkEnds.push_back(at);
    }
    for (std::size_t length = 0; length < kFullFile.size(); ++length) {
        COBRecord back;
        const C2ReadResult result = Read(kFullFile.substr(0, length), back);
        bool afterWholeChunk = false;
        for (const std::size_t end : chunkEnds)
            afterWholeChunk |= length >= end && length < end + 4;
        EXPECT_EQ(result == C2ReadResult::Read, afterWholeChunk) << length;
    }
}

TEST(C2ObjectFile, ImpossibleSizesAreRefused)
{
    // An agent payload up to its counts: InjectionAmount, 24 zero bytes for the fixed numbers, the
    // name "n" and three empty texts. Each case then appends its counts.
    const std::string agentStart = LE16(-1) + std::string(24, '\0') + Z("n") + Z("") + Z("") + Z("");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Sizes and counts are signed and refused when negative. A cut size field, or a text without
    // its zero, is damage. A width with zero height is refused, as are a 32767x32767 picture, a
    // 2000000000-byte embedded file and 32767 event scripts. None of these can come from the few
    // bytes present.
    const Case cases[] = {
        {"negative unknown chunk size", "cob2xtra" + LE32(-8) + "cob2xtra"},
        {"unknown chunk larger than the file", "cob2xtra" + LE32(100) + "abc"},
        {"size field cut", "cob2agnt" + LE16(1)},
        {"negative event script count", "cob2agnt" + LE32(0) + agentStart + LE16(-1) + std::string(8, '\0')},
        {"negative required file count", "cob2agnt" + LE32(0) + agentStart + LE16(0) + LE16(-1) + std::string(8, '\0')},
        {"text without its zero byte", "cob2agnt" + LE32(0) + LE16(-1) + std::string(24, '\0') + "name"},
        {"picture height zero", "cob2agnt" + LE32(0) + agentStart + LE16(0) + LE16(0) + LE16(4) + LE16(0)},
        {"picture larger than the file",
         "cob2agnt" + LE32(0) + agentStart + LE16(0) + LE16(0) + LE16(32767) + LE16(32767) + "ab"},
        {"negative embedded length", "cob2file" + LE32(0) + LE16(0) + LE32(0) + LE32(-1) + Z("x")},
        {"embedded file larger than the file", "cob2file" + LE32(0) + LE16(0) + LE32(0) + LE32(2000000000) + Z("x")},
        {"author block cut", "cob2auth" + LE32(0) + U8(1) + U8(2)},
        {"event script count beyond the file", "cob2agnt" + LE32(0) + agentStart + LE16(32767) + Z("s")},
    };
    for (const Case& c : cases) {
        COBRecord back;
        // COBType is preset to 7 so that the test can see a Damaged read leave the record
        // untouched.
        back.COBType = 7;
        EXPECT_EQ(Read(c.bytes, back), C2ReadResult::Damaged) << c.what;
        EXPECT_EQ(back.COBType, 7) << "a failed read fills nothing: " << c.what;
    }
}

std::string Repeated(const std::string& bytes, int times)
{
    std::string all;
    all.reserve(bytes.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        all += bytes;
    return all;
}

// What a file holds costs more in memory than in the file (an empty event
// script is one zero byte there), so a small file of huge counts could ask
// for memory without bound: it is refused, naming what is too large.
TEST(C2ObjectFile, CountsThatNeedFarMoreMemoryThanTheFileAreRefused)
{
    const std::string agentStart = LE16(-1) + std::string(24, '\0') + Z("n") + Z("") + Z("") + Z("");
    const std::string noPicture = LE16(0) + LE16(0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Each file is small in bytes, but its counts would become many objects. An empty event script
    // or unnamed required file costs about a byte or three in the file. The exact error text names
    // which part is too large.
    const Case cases[] = {
        {"two agents of 32767 empty event scripts",
         "cob2"
             + Repeated(Chunk("agnt", agentStart + LE16(32767) + std::string(32767, '\0') + LE16(0) + noPicture), 2),
         "an agent's event scripts need more memory than a file of this size is allowed"},
        {"two agents of 32767 required files without names",
         "cob2"
             + Repeated(Chunk("agnt", agentStart + LE16(0) + LE16(32767) + Repeated(LE16(0) + Z(""), 32767) + noPicture),
                        2),
         "an agent's required files need more memory than a file of this size is allowed"},
        {"20000 empty agents", "cob2" + Repeated(Chunk("agnt", agentStart + LE16(0) + LE16(0) + noPicture), 20000),
         "the agents need more memory than a file of this size is allowed"},
        {"60000 embedded files without data",
         "cob2" + Repeated(Chunk("file", LE16(0) + LE32(0) + LE32(0) + Z("")), 60000),
         "the embedded files need more memory than a file of this size is allowed"},
    };
    for (const Case& c : cases) {
        COBRecord back;
        back.COBType = 7;
        std::string error;
        // The reader is called directly so the exact error text can be compared.
        EXPECT_EQ(document::ReadC2ObjectFile(c.bytes, false, back, error), C2ReadResult::Damaged) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(back.COBType, 7) << "a failed read fills nothing: " << c.what;
    }
}

// Large files of real contents: a big picture and megabytes of embedded
// files, or tens of thousands of short scripts.
TEST(C2ObjectFile, LargeFilesOfRealContentsAreRead)
{
    // A 640x480 picture at 2 bytes per pixel and three embedded files of 3 << 20 bytes each must
    // still read. So the memory limit leaves room for real data.
    COBRecord pictureAndFiles = FullDocument();
    media::Bitmap& picture = pictureAndFiles.Agents[0].Picture;
    picture.SetWidth(640);
    picture.SetHeight(480);
    picture.SetPixelArray(std::vector<std::uint8_t>(640 * 480 * 2, 0x5A));
    for (int i = 0; i < 3; ++i)
        pictureAndFiles.EmbeddedFiles.push_back({1, 0, "s" + std::to_string(i) + ".wav",
                                                 std::vector<std::uint8_t>(3 << 20, static_cast<std::uint8_t>(i))});
    COBRecord shortScripts = FullDocument();
    // Five agents of 6000 short scripts each make 30000 scripts, and they must read back in full.
    shortScripts.Agents.resize(5, shortScripts.Agents[0]);
    for (document::Agent& agent : shortScripts.Agents) {
        agent.EventScripts.clear();
        for (int event = 0; event < 6000; ++event)
            agent.EventScripts.push_back("scrp 2 21 1 " + std::to_string(event % 256) + "\r\nendm");
    }
    for (const COBRecord* record : {&pictureAndFiles, &shortScripts}) {
        COBRecord back;
        ASSERT_EQ(Read(Write(*record), back), C2ReadResult::Read);
        EXPECT_EQ(back, *record);
    }
}

TEST(C2ObjectFile, DocumentsTheLayoutCannotHoldAreRefused)
{
    // Texts are zero-terminated, so a zero inside a name or script cannot be written. A 2-wide
    // 16-bit picture of height 2 needs 8 pixel bytes but has 4. A 2-byte array is too short even
    // for height 1.
    COBRecord zeroInName = FullDocument();
    zeroInName.Agents[0].Name = std::string("a\0b", 3);
    COBRecord zeroInScript = FullDocument();
    zeroInScript.Agents[0].EventScripts[0] = std::string("scrp\0", 5);
    COBRecord wrongPicture = FullDocument();
    wrongPicture.Agents[0].Picture.SetHeight(2);
    COBRecord eightBitPicture = FullDocument();
    eightBitPicture.Agents[0].Picture.SetPixelArray(Pixels("\x01\x02"));
    for (const COBRecord* record : {&zeroInName, &zeroInScript, &wrongPicture, &eightBitPicture}) {
        std::string bytes = "old";
        std::string error;
        EXPECT_FALSE(document::WriteC2ObjectFile(*record, false, bytes, error));
        EXPECT_FALSE(error.empty());
        // A refused write leaves the output string as it was.
        EXPECT_EQ(bytes, "old");
    }
}

} // namespace
