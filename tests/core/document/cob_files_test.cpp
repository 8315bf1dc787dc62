/*
 * Checks saving and loading COB documents through files in a test sandbox, with a MessageRecorder
 * capturing every message box instead of showing it. C1Document and C2Document each build a filled
 * document for one game. The tests save these, read them back with LoadCOBFile, and compare
 * Record(), single fields or the raw bytes. The file ending picks the layout: .ZEP keeps scripts
 * as edited, .cob keeps only their reduced form, and .RCB uses the game 1 layout. A failed load or
 * save reports one message and leaves the document, and any existing file, unchanged.
 */
#include "core/document/cob.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_bytes.h"
#include "test_sandbox.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using document::COB;
using namespace testbytes;

// Reads a whole file as raw bytes, recording a test failure without stopping the test when the
// file cannot be read.
std::string ReadRaw(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    return bytes;
}

// The install script carries a tab indent and a trailing comment, and the object script a blank
// line, so the tests can see what each file kind keeps. The picture is 2 x 3 at 8 bits, which is 6
// bytes.
COB C1Document()
{
    COB cob;
    cob.Initialise();
    cob.SetCOBType(1);
    cob.SetsCOBName("Ball");
    cob.SetnExpirationYear(2001);
    cob.AddInstallScript("inst\r\n\tnew: simp ball 1 0 0  * the ball\r\nendm");
    cob.AddObjectScript("scrp 2 1 1 9\r\n\r\nendm");
    cob.Picture()->SetBitsPerPixel(8);
    cob.Picture()->SetWidth(2);
    cob.Picture()->SetHeight(3);
    cob.Picture()->SetPixelArray(Pixels("\x01\x02\x03\x04\x05\x06"));
    return cob;
}

// The first agent stays default and the second is selected and filled, so only agent-level data on
// index 1 differs from a new agent.
COB C2Document()
{
    COB cob;
    cob.Initialise();
    cob.SetCOBType(2);
    cob.AddAgent();
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsCOBName("Hum");
    cob.SetsRemoverScript("inst\r\n  kill targ ' gone\r\nendm");
    cob.AddObjectScript("scrp 2 21 1 1\r\n\tsndc hum1\r\nendm");
    cob.AddRequiredFile("hum1.wav");
    cob.AddEmbeddedFile("hum1.wav", {0, 1, 2, 255});
    cob.SetAuthorBlock(true);
    cob.SetAuthorName("Ann");
    cob.SetAuthorDay(31);
    return cob;
}

// The loader picks the game from the file's first word. A loaded game 2 document has agent 0
// selected.
TEST(COBFiles, DetectsTheGameByTheFirstWord)
{
    platform::MessageRecorder boxes;
    const std::string c1 = testsupport::SandboxPath("one.cob");
    const std::string c2 = testsupport::SandboxPath("two.cob");
    ASSERT_TRUE(C1Document().Save(c1));
    ASSERT_TRUE(C2Document().Save(c2));
    COB first;
    ASSERT_TRUE(first.LoadCOBFile(c1));
    EXPECT_EQ(first.COBType(), 1);
    COB second;
    ASSERT_TRUE(second.LoadCOBFile(c2));
    EXPECT_EQ(second.COBType(), 2);
    EXPECT_EQ(second.SelectedAgent(), 0);
    EXPECT_TRUE(boxes.Empty());
}

TEST(COBFiles, ZepKeepsScriptsAsEditedAndCobStoresTheOneLineForm)
{
    platform::MessageRecorder boxes;
    for (COB original : {C1Document(), C2Document()}) {
        const std::string zep = testsupport::SandboxPath("doc.ZEP");
        ASSERT_TRUE(original.Save(zep));
        COB kept;
        // The changed flag is set first, to show that a successful load clears it.
        kept.SetbChanged(true);
        ASSERT_TRUE(kept.LoadCOBFile(zep));
        EXPECT_FALSE(kept.bChanged());
        COB expected = original;
        // The reader selects agent 0 for game 2 and none (-1) for game 1, so the expected copy is
        // adjusted to match.
        expected.SetSelectedAgent(original.COBType() == 2 ? 0 : -1); // the reader selects the first agent
        EXPECT_EQ(kept.Record(), expected.Record());

        const std::string cob = testsupport::SandboxPath("doc.cob");
        ASSERT_TRUE(original.Save(cob));
        COB converted;
        ASSERT_TRUE(converted.LoadCOBFile(cob));
        // Once the selection is aligned, the remaining difference is the script text lost by the
        // .cob layout.
        converted.SetSelectedAgent(original.SelectedAgent());
        EXPECT_NE(converted.Record(), original.Record());
        // The .cob form drops indentation and blank lines but keeps the line breaks between
        // commands.
        EXPECT_EQ(converted.aObjectScripts(0), original.COBType() == 1 ? "scrp 2 1 1 9\r\nendm"
                                                                       : "scrp 2 21 1 1\r\nsndc hum1\r\nendm");
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST(COBFiles, RemoverFileIsTheCreatures1Layout)
{
    platform::MessageRecorder boxes;
    const std::string rcb = testsupport::SandboxPath("ball.RCB");
    ASSERT_TRUE(C1Document().Save(rcb));
    // The game 1 layout begins with the 16-bit little-endian value 1.
    EXPECT_EQ(ReadRaw(rcb).substr(0, 2), LE16(1));
    COB back;
    ASSERT_TRUE(back.LoadCOBFile(rcb));
    // The trailing comment and the indentation are gone after the round trip.
    EXPECT_EQ(back.aInstallScripts(0), "inst\r\nnew: simp ball 1 0 0\r\nendm");
}

TEST(COBFiles, MissingFileShowsTheOpenFailureAndKeepsTheDocument)
{
    platform::MessageRecorder boxes;
    COB cob = C1Document();
    const std::string path = testsupport::SandboxPath("missing.cob");
    EXPECT_FALSE(cob.LoadCOBFile(path));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The open failure is reported with the path and the system's text for the error number, under
    // the loading title.
    EXPECT_EQ(boxes.Last().text, "Error opening file '" + path + "':\r\n\r\n" + platform::SystemErrorText(ENOENT));
    EXPECT_EQ(boxes.Last().title, "Loading File...");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(cob.Record(), C1Document().Record());
}

TEST(COBFiles, OtherFirstWordIsRefusedWithoutAMessage)
{
    platform::MessageRecorder boxes;
    // An unknown first word, a single byte or an empty file is refused silently.
    for (const std::string& bytes : {std::string("RIFF...."), std::string(1, '\x01'), std::string()}) {
        COB cob;
        EXPECT_FALSE(cob.LoadCOBFile(testsupport::WriteSandboxFile("other.cob", bytes)));
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST(COBFiles, CoWithoutCob2IsNotAValidCreatures2File)
{
    platform::MessageRecorder boxes;
    // Four bytes starting "cob" but not forming the game 2 marker produce the "not valid" message.
    const std::string path = testsupport::WriteSandboxFile("bad.cob", "cobX");
    COB cob;
    EXPECT_FALSE(cob.LoadCOBFile(path));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "'" + path + "' is not valid C2 COB file.");
    EXPECT_EQ(boxes.Last().title, "Loading File...");
    // Calling the game 2 reader directly on a game 1 file also fails and adds a second message.
    EXPECT_FALSE(cob.LoadC2COBFile(testsupport::WriteSandboxFile("c1.cob", LE16(1)), false));
    EXPECT_EQ(boxes.Messages().size(), 2u);
}

TEST(COBFiles, DamagedFileIsRefusedWithAMessageAndTheDocumentKept)
{
    platform::MessageRecorder boxes;
    const std::string good = testsupport::SandboxPath("good.cob");
    ASSERT_TRUE(C2Document().Save(good));
    const std::string bytes = ReadRaw(good);
    // The two damaged inputs are a valid game 2 file cut short by 5 bytes and a game 1 start
    // followed by too little data.
    for (const std::string& damaged : {bytes.substr(0, bytes.size() - 5), LE16(1) + LE16(255)}) {
        boxes.Clear();
        const std::string path = testsupport::WriteSandboxFile("damaged.cob", damaged);
        COB cob = C1Document();
        cob.SetbChanged(true);
        EXPECT_FALSE(cob.LoadCOBFile(path));
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_TRUE(boxes.Last().text.starts_with("'" + path + "' is damaged and cannot be read: ")) << boxes.Last().text;
        EXPECT_EQ(boxes.Last().title, "Loading File...");
        // The failed load leaves both the content and the changed flag untouched.
        EXPECT_EQ(cob.Record(), C1Document().Record());
        EXPECT_TRUE(cob.bChanged());
    }
}

TEST(COBFiles, FailedSaveShowsTheMessageAndLeavesTheOldFileWhole)
{
    platform::MessageRecorder boxes;
    const std::string path = testsupport::SandboxPath("nofolder/doc.cob");
    // A path in a missing folder fails at open time with the saving title.
    EXPECT_FALSE(C1Document().Save(path));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Error opening file '" + path + "':\r\n\r\n" + platform::SystemErrorText(ENOENT));
    EXPECT_EQ(boxes.Last().title, "Saving File...");

    const std::string old = testsupport::WriteSandboxFile("old.cob", "old bytes");
    COB tooLong = C1Document();
    // A 300-character name cannot be written, and the old file keeps its previous bytes.
    tooLong.SetsCOBName(std::string(300, 'x'));
    EXPECT_FALSE(tooLong.Save(old));
    EXPECT_EQ(boxes.Last().title, "Saving File...");
    EXPECT_EQ(ReadRaw(old), "old bytes");
}

TEST(COBFiles, SaveOfADocumentWithoutAGameWritesNothing)
{
    platform::MessageRecorder boxes;
    const std::string path = testsupport::SandboxPath("none.cob");
    // A default COB has type 0, so saving returns false and creates no file.
    EXPECT_FALSE(COB().Save(path));
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(path, bytes));
}

TEST(COBFiles, Creatures2WriterIgnoresTheCreatures1Fields)
{
    platform::MessageRecorder boxes;
    COB cob = C2Document();
    // The expiration day is a game 1 field; the game 2 writer skips it, so it loads back as 0
    // while the embedded file and the author name survive.
    cob.SetnExpirationDay(9);
    const std::string path = testsupport::SandboxPath("c2.cob");
    ASSERT_TRUE(cob.Save(path));
    COB back;
    ASSERT_TRUE(back.LoadCOBFile(path));
    EXPECT_EQ(back.nExpirationDay(), 0);
    EXPECT_EQ(back.NumberOfEmbeddedFiles(), 1);
    EXPECT_EQ(back.AuthorName(), "Ann");
}

} // namespace
