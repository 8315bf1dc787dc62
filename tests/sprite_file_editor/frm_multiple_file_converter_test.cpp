/*
 * Tests that drive the multiple-file converter window through its child widgets, as a user would.
 * Each test gets a fresh fixture: a shown window, a recorder that logs every message box and can
 * be told how to answer it, and a file-dialog answerer that supplies the paths the add button asks
 * for. Helpers write small sprite files into a sandbox folder and compute the expected output by
 * loading and saving with the sprite classes directly, so the window's output is compared byte for
 * byte with that. The tests cover the order of the input checks, targets that collide or would
 * overwrite a listed source, outputs that are links, creating the output folder, and how a failed
 * read or write stops the run.
 */
#include "sprite_file_editor/frm_multiple_file_converter.h"

#include "core/media/sprite.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "other_user.h"
#include "platform/link_rule.h"
#include "test_sandbox.h"
#include "window_child.h"
#include "window_shot.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace frambly;
using platform::MessageAnswer;
using platform::MessageIcon;
using testsupport::ReadFileOrMissing;
using testsupport::SandboxPath;
using testsupport::ChildOf;

namespace {

// Converts a standard string for comparison with, or entry into, Qt widget text.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A sprite file of two small images of the given type, with colours that
// differ per file.
std::string WriteSprite(const std::string& name, int32_t type, int seed)
{
    // The sprite is built in memory, then saved under the given name, so the file's extension
    // alone decides how the converter will later read it.
    media::Sprite sprite;
    sprite.SetSpriteType(type);
    // Creatures1 images take one byte per pixel and the other types two, so a 4 by 3 image of a
    // two-byte type needs 24 bytes.
    const int bytesPerPixel = type == media::kSpriteTypeCreatures1 ? 1 : 2;
    // Two images, 4 and 3 pixels wide, both 3 high, so a conversion must carry more than one image
    // across.
    for (int16_t width : {4, 3}) {
        std::vector<uint8_t> pixels(size_t(width) * 3 * bytesPerPixel);
        // The seed shifts the pattern so each file has its own bytes; the cast wraps modulo 256,
        // so with seed 1 byte 7 is 7*37+11 = 270, stored as 14.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 37 + seed * 11);
        EXPECT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(pixels, width, 3)));
    }
    const std::string path = SandboxPath(name);
    EXPECT_TRUE(sprite.Save(path));
    return path;
}

// What converting one file with the sprite classes writes.
std::string ConvertedBytes(const std::string& source, int32_t type)
{
    media::Sprite sprite;
    // Any name not ending in .spr is read as S16, matching how the sources are named in these
    // tests.
    const bool spr = source.ends_with(".spr");
    EXPECT_TRUE(spr ? sprite.LoadSpriteFile(source) : sprite.LoadS16File(source));
    // The tests pass 1 when the window's SPR option is chosen and 3 with the S16 565 option, so
    // the expected bytes follow the same conversion.
    EXPECT_TRUE(sprite.SetSpriteType(type));
    // One scratch file is reused by every call; its bytes are read back before returning, so a
    // later call overwriting it does not change earlier results.
    const std::string path = SandboxPath("expected.tmp");
    EXPECT_TRUE(sprite.Save(path));
    return ReadFileOrMissing(path);
}

class MultipleFileConverterWindow : public testing::Test {
protected:
    // The window has no parent and is shown before each test, so every test works with a visible
    // top-level window.
    MultipleFileConverterWindow() : window(nullptr) { window.show(); }

    void Add(const std::vector<std::string>& paths)
    {
        // The answer is queued before the click, because the click opens the add dialog and the
        // answerer hands it these paths at that moment.
        dialogs.ChooseMany(paths);
        ChildOf<QPushButton>(window, "cmdAddFile")->click();
    }

    // Only the texts of the recorded boxes, in the order shown; tests that care about icons check
    // the last box separately.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Messages())
            texts.push_back(box.text);
        return texts;
    }

    // Declared before the window, so both helpers are built before it and destroyed after it, and
    // exist for its whole life.
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    frmMultipleFileConverter window;
};

} // namespace

TEST_F(MultipleFileConverterWindow, OpensEmptyWithNothingChosen)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Multiple File Converter"));
    // A new window lists no files, has no format or naming option chosen, and keeps both name
    // fields disabled.
    EXPECT_EQ(ChildOf<QListWidget>(window, "lstFiles")->count(), 0);
    for (const char* option : {"optSPR", "optS16555", "optS16565", "optOriginalFilename", "optPrefix", "optSuffix"})
        EXPECT_FALSE(ChildOf<QRadioButton>(window, option)->isChecked()) << option;
    EXPECT_FALSE(ChildOf<QLineEdit>(window, "txtPrefix")->isEnabled());
    EXPECT_FALSE(ChildOf<QLineEdit>(window, "txtSuffix")->isEnabled());
    // Choosing the suffix option enables only its own text field, leaving the prefix field off.
    ChildOf<QRadioButton>(window, "optSuffix")->click();
    EXPECT_TRUE(ChildOf<QLineEdit>(window, "txtSuffix")->isEnabled());
    EXPECT_FALSE(ChildOf<QLineEdit>(window, "txtPrefix")->isEnabled());
    // The screenshot is saved only when the test run asks for it.
    testsupport::SaveShotIfAsked(window.grab(), "frambly-converter.png");
}

TEST_F(MultipleFileConverterWindow, AsksForFilesATargetAndAnOptionInThatOrder)
{
    // Each Convert call stops at the first missing input and records one message: first the files,
    // then the format, then the output option.
    window.Convert();
    Add({SandboxPath("a.spr")});
    window.Convert();
    ChildOf<QRadioButton>(window, "optSPR")->click();
    window.Convert();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Please select some files to convert.",
                                                 "Please select a format to convert to.",
                                                 "Please select an output option."}));
    // The add button opened the dialog under this title, and the chosen path was listed exactly as
    // given.
    EXPECT_EQ(dialogs.Last().title, "Add Sprite File...");
    EXPECT_EQ(ChildOf<QListWidget>(window, "lstFiles")->item(0)->text(), Q(SandboxPath("a.spr")));
}

TEST_F(MultipleFileConverterWindow, ConvertsAFolderFileByFile)
{
    // Sources of three different types, both S16 kinds and SPR, all converted to SPR with a
    // prefix.
    const std::string walk = WriteSprite("walk.s16", media::kSpriteTypeCreatures2565, 1);
    const std::string run = WriteSprite("run.s16", media::kSpriteTypeCreatures2555, 2);
    const std::string jump = WriteSprite("jump.spr", media::kSpriteTypeCreatures1, 3);
    const std::string out = testsupport::MakeSandboxFolder("out");
    const std::string expectedWalk = ConvertedBytes(walk, 1);
    const std::string expectedRun = ConvertedBytes(run, 1);
    const std::string expectedJump = ConvertedBytes(jump, 1);
    Add({walk, run, jump});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optPrefix")->click();
    ChildOf<QLineEdit>(window, "txtPrefix")->setText(QStringLiteral("new_"));
    // Spaces around the folder text do not stop the run from writing into the folder, so the text
    // is trimmed before use.
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q("  " + out + "  "));

    window.Convert();

    EXPECT_EQ(ReadFileOrMissing(out + "/new_walk.spr"), expectedWalk);
    EXPECT_EQ(ReadFileOrMissing(out + "/new_run.spr"), expectedRun);
    EXPECT_EQ(ReadFileOrMissing(out + "/new_jump.spr"), expectedJump);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Conversion completed."}));
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Information);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Multiple File Converter"));
    // After the run the window is back to idle: title restored, convert button enabled and the
    // list left as it was.
    EXPECT_FALSE(window.IsConverting());
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdConvert")->isEnabled());
    EXPECT_EQ(ChildOf<QListWidget>(window, "lstFiles")->count(), 3);
}

TEST_F(MultipleFileConverterWindow, ASourceThatCannotBeReadStopsTheRun)
{
    const std::string walk = WriteSprite("walk.s16", media::kSpriteTypeCreatures2565, 1);
    // A short file with an .spr name that does not load as a sprite; the bitmap below is a second
    // unreadable source.
    const std::string damaged = testsupport::WriteSandboxFile("damaged.spr", std::string("\x09\x00\x02\x00", 4));
    const std::string picture = testsupport::WriteSandboxFile("picture.bmp", "BM");
    const std::string jump = WriteSprite("jump.spr", media::kSpriteTypeCreatures1, 3);
    const std::string out = testsupport::MakeSandboxFolder("out");
    // The same run is tried once for each unreadable file, placed between two good ones.
    for (const std::string& unreadable : {damaged, picture}) {
        // Messages and list are cleared so each round starts from nothing; the naming options are
        // clicked again all the same.
        boxes.Clear();
        ChildOf<QListWidget>(window, "lstFiles")->clear();
        Add({walk, unreadable, jump});
        ChildOf<QRadioButton>(window, "optSPR")->click();
        ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
        ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(out));

        window.Convert();

        // The file before the unreadable one is already written, while the one after it is never
        // reached: a failed read ends the run.
        EXPECT_EQ(ReadFileOrMissing(out + "/walk.spr"), ConvertedBytes(walk, 1));
        EXPECT_EQ(ReadFileOrMissing(out + "/jump.spr"), "<missing>");
        ASSERT_FALSE(boxes.Messages().empty());
        EXPECT_EQ(boxes.Last().text, "Could not load " + unreadable + "!");
        EXPECT_EQ(boxes.Last().icon, MessageIcon::Exclamation);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Multiple File Converter"));
        EXPECT_FALSE(window.IsConverting());
    }
}

TEST_F(MultipleFileConverterWindow, TwoSourcesOfOneTargetAreRefusedBeforeAnythingIsWritten)
{
    const std::string s16 = WriteSprite("twelve.s16", media::kSpriteTypeCreatures2565, 1);
    // Both sources are named twelve, so converting them to SPR under original names gives both the
    // target twelve.spr.
    const std::string spr = WriteSprite("twelve.spr", media::kSpriteTypeCreatures1, 2);
    const std::string sprBefore = ReadFileOrMissing(spr);
    const std::string out = SandboxPath("new-folder");
    // The S16 file is listed twice, yet the message names it once with the SPR file: the same
    // source twice is not a clash.
    Add({s16, s16, spr});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(out));

    window.Convert();

    EXPECT_EQ(Texts(), (std::vector<std::string>{s16 + " and " + spr + " would both be converted to " + out
                                                 + "/twelve.spr, so nothing was converted."}));
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(ReadFileOrMissing(out + "/twelve.spr"), "<missing>");
    // The check runs before the output folder would be created, so a refused run leaves no empty
    // folder behind.
    EXPECT_FALSE(std::filesystem::exists(out)); // not even the folder

    // Beside the sources the S16 file would be written over the SPR source itself.
    boxes.Clear();
    // With no output folder each output goes beside its source, where the S16 file's target is the
    // SPR source itself.
    ChildOf<QLineEdit>(window, "txtOutputFolder")->clear();
    window.Convert();
    EXPECT_EQ(Texts(), (std::vector<std::string>{s16 + " and " + spr + " would both be converted to "
                                                 + SandboxPath("twelve.spr") + ", so nothing was converted."}));
    EXPECT_EQ(ReadFileOrMissing(spr), sprBefore);

    // The same source twice writes its one target twice.
    boxes.Clear();
    ChildOf<QListWidget>(window, "lstFiles")->clear();
    // With only the repeated source left, its one target is written twice and the run completes.
    Add({s16, s16});
    window.Convert();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Conversion completed."}));
}

// One entry's output may be another entry's source, by its own name or through
// a link: the run would replace that file, so it is refused before anything
// is written, naming both.
TEST_F(MultipleFileConverterWindow, AnOutputThatIsAnotherEntrysSourceIsRefusedBeforeAnythingIsWritten)
{
    const std::string a = WriteSprite("a.spr", media::kSpriteTypeCreatures1, 1);
    const std::string ax = WriteSprite("a_x.spr", media::kSpriteTypeCreatures1, 2);
    const std::string alias = SandboxPath("alias.spr");
    // A relative link placed beside a_x.spr, so the alias names the same file as ax.
    std::filesystem::create_symlink("a_x.spr", alias);
    struct Case {
        std::vector<std::string> listed;
        std::string message;
    };
    // With suffix _x, a.spr goes to a_x.spr, which is already listed, directly in either order or
    // through the alias; the third message also names the file the output resolves to.
    const Case cases[] = {
        {{a, ax}, a + " would be converted to " + ax + ", itself in the list to be converted, so nothing was converted."},
        {{ax, a}, a + " would be converted to " + ax + ", itself in the list to be converted, so nothing was converted."},
        {{a, alias},
         a + " would be converted to " + ax + ", which is " + alias
             + ", itself in the list to be converted, so nothing was converted."},
    };
    const std::string aBefore = ReadFileOrMissing(a), axBefore = ReadFileOrMissing(ax);
    for (const Case& c : cases) {
        boxes.Clear();
        ChildOf<QListWidget>(window, "lstFiles")->clear();
        Add(c.listed);
        ChildOf<QRadioButton>(window, "optSPR")->click();
        ChildOf<QRadioButton>(window, "optSuffix")->click();
        ChildOf<QLineEdit>(window, "txtSuffix")->setText(QStringLiteral("_x"));
        // Clicking the convert button starts the same run as calling Convert.
        ChildOf<QPushButton>(window, "cmdConvert")->click();
        EXPECT_EQ(Texts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(ReadFileOrMissing(a), aBefore);
        EXPECT_EQ(ReadFileOrMissing(ax), axBefore);
        // ax itself would go to a_x_x.spr; that file is missing, so even entries without a clash
        // were not converted.
        EXPECT_EQ(ReadFileOrMissing(SandboxPath("a_x_x.spr")), "<missing>");
        EXPECT_TRUE(std::filesystem::is_symlink(alias));
    }
}

// Two entries whose outputs are one file through a link share a target too.
TEST_F(MultipleFileConverterWindow, TwoSourcesWhoseTargetsAreOneFileThroughALinkAreRefused)
{
    testsupport::MakeSandboxFolder("one");
    const std::string s16 = WriteSprite("one/fish.s16", media::kSpriteTypeCreatures2565, 1);
    const std::string sprBefore = ReadFileOrMissing(WriteSprite("one/fish.spr", media::kSpriteTypeCreatures1, 2));
    // The folder two is a link to one, so two/fish.spr is the same file as one/fish.spr, the S16
    // source's target.
    std::filesystem::create_directory_symlink("one", SandboxPath("two"));
    const std::string spr = SandboxPath("two/fish.spr");
    Add({s16, spr});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    ChildOf<QPushButton>(window, "cmdConvert")->click();
    // The message names the target by the listed path two/fish.spr, not one/fish.spr.
    EXPECT_EQ(Texts(), (std::vector<std::string>{s16 + " and " + spr + " would both be converted to " + spr
                                                 + ", so nothing was converted."}));
    EXPECT_EQ(ReadFileOrMissing(spr), sprBefore);
}

// Outputs that are links in the output folder, one to an old file elsewhere
// and one dangling: the files they lead to are written, and the links stay.
TEST_F(MultipleFileConverterWindow, OutputsThatAreLinksAreWrittenThrough)
{
    const std::string walk = WriteSprite("walk.s16", media::kSpriteTypeCreatures2565, 1);
    const std::string run = WriteSprite("run.s16", media::kSpriteTypeCreatures2555, 2);
    const std::string out = testsupport::MakeSandboxFolder("out");
    const std::string www = testsupport::MakeSandboxFolder("www");
    testsupport::WriteSandboxFile("www/walk.spr", "old");
    // The walk link leads to an existing file holding old, the run link to a file that does not
    // yet exist.
    std::filesystem::create_symlink("../www/walk.spr", out + "/walk.spr");
    std::filesystem::create_symlink("../www/run.spr", out + "/run.spr");
    const std::string expectedWalk = ConvertedBytes(walk, 1);
    const std::string expectedRun = ConvertedBytes(run, 1);
    Add({walk, run});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(out));
    window.Convert();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Conversion completed."}));
    // Both outputs stay links; the converted bytes land in the files they lead to, the dangling
    // one being created.
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/walk.spr"));
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/run.spr"));
    EXPECT_EQ(ReadFileOrMissing(www + "/walk.spr"), expectedWalk);
    EXPECT_EQ(ReadFileOrMissing(www + "/run.spr"), expectedRun);
}

// As root, converting with original names beside the sources in a sticky
// folder that every user may write into, where nobody planted a link by the
// name of the output that leads to root's file: that file is not written.
TEST_F(MultipleFileConverterWindow, AnOutputThatIsALinkAnotherUserPlantedInAStickyFolderIsNotWritten)
{
    // Only root can make a link that belongs to another user, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    // A sticky shared folder that any user may write into, with the source moved there so its
    // output goes beside it.
    const testsupport::SharedFolder shared(testsupport::SharedFolder::Sticky::Yes);
    const std::string walk = shared.File("walk.s16");
    std::filesystem::rename(WriteSprite("walk.s16", media::kSpriteTypeCreatures2565, 1), walk);
    const std::string important = testsupport::WriteSandboxFile("important.conf", "root's settings");
    const std::string link = shared.File("walk.spr");
    // Plants a link, owned by the other user, under the output's name and leading to root's file.
    ASSERT_TRUE(testsupport::PlantLink(important, link));
    Add({walk});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    window.Convert();
    // The save refuses the link and reports it first, then the run reports that the output could
    // not be saved.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Error opening file '" + link + "':\n\n" +
                                                     platform::RefusedLinkText(link, testsupport::kOtherUser),
                                                 "Could not save " + link + "!"}));
    EXPECT_EQ(ReadFileOrMissing(important), "root's settings");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Only the source and the planted link remain: no other file was left in the shared folder.
    EXPECT_EQ(testsupport::NamesInFolder(shared.Path()), (std::vector<std::string>{"walk.s16", "walk.spr"}));
}

TEST_F(MultipleFileConverterWindow, ConvertingAFileOntoItselfRewritesIt)
{
    const std::string walk = WriteSprite("walk.spr", media::kSpriteTypeCreatures1, 4);
    const std::string expected = ConvertedBytes(walk, 1);
    Add({walk});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    window.Convert();
    // Converting an SPR file to SPR under its own name rewrites the source with the converted
    // bytes.
    EXPECT_EQ(ReadFileOrMissing(walk), expected);
    EXPECT_EQ(boxes.Last().text, "Conversion completed.");
}

TEST_F(MultipleFileConverterWindow, AMissingOutputFolderIsCreatedOnRequest)
{
    const std::string walk = WriteSprite("walk.spr", media::kSpriteTypeCreatures1, 5);
    Add({walk});
    ChildOf<QRadioButton>(window, "optS16565")->click();
    ChildOf<QRadioButton>(window, "optSuffix")->click();
    ChildOf<QLineEdit>(window, "txtSuffix")->setText(QStringLiteral("_565"));
    const std::string folder = SandboxPath("made");
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(folder));

    // Cancelling the create question ends the run without creating the folder or writing the
    // output.
    boxes.Answer(MessageAnswer::Cancel);
    window.Convert();
    EXPECT_EQ(boxes.Last().text, folder + " does not exist. Shall I create it?");
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Question);
    EXPECT_EQ(ReadFileOrMissing(folder + "/walk_565.s16"), "<missing>");

    // Answering OK creates the folder and writes the S16 565 output with the suffix into it.
    boxes.Answer(MessageAnswer::OK);
    window.Convert();
    EXPECT_EQ(ReadFileOrMissing(folder + "/walk_565.s16"), ConvertedBytes(walk, 3));

    // A folder whose parent is missing is not created even with OK; only one level is made.
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(SandboxPath("none/deeper")));
    boxes.Answer(MessageAnswer::OK);
    window.Convert();
    EXPECT_EQ(boxes.Last().text, "Could not create folder! Make sure that the parent folder exists and try again.");
}

TEST_F(MultipleFileConverterWindow, AnOutputFolderThatIsAFileIsRefusedBeforeAnythingIsRead)
{
    const std::string walk = WriteSprite("walk.spr", media::kSpriteTypeCreatures1, 6);
    const std::string file = testsupport::WriteSandboxFile("plain", "x");
    Add({walk});
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(file));
    // A plain file given as the output folder is refused with one message and left untouched.
    window.Convert();
    EXPECT_EQ(Texts(), (std::vector<std::string>{file + " is not a folder."}));
    EXPECT_EQ(ReadFileOrMissing(file), "x");
}

TEST_F(MultipleFileConverterWindow, AFailedWriteStopsTheRun)
{
    const std::string walk = WriteSprite("walk.spr", media::kSpriteTypeCreatures1, 7);
    const std::string run = WriteSprite("run.spr", media::kSpriteTypeCreatures1, 8);
    const std::string out = testsupport::MakeSandboxFolder("out");
    // A folder named like the first output makes its save fail, so the second file is never
    // written.
    testsupport::MakeSandboxFolder("out/walk.s16"); // a folder where the file would go
    Add({walk, run});
    ChildOf<QRadioButton>(window, "optS16555")->click();
    ChildOf<QRadioButton>(window, "optOriginalFilename")->click();
    ChildOf<QLineEdit>(window, "txtOutputFolder")->setText(Q(out));
    window.Convert();
    EXPECT_EQ(boxes.Last().text, "Could not save " + out + "/walk.s16!");
    EXPECT_EQ(ReadFileOrMissing(out + "/run.s16"), "<missing>");
    // The convert button is enabled again after the failed run.
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdConvert")->isEnabled());
}

TEST_F(MultipleFileConverterWindow, RemoveTakesEverySelectedEntry)
{
    // These paths need not exist, as listing and removing entries reads no file.
    Add({"/a.spr", "/b.spr", "/c.spr"});
    QListWidget* list = ChildOf<QListWidget>(window, "lstFiles");
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    // Both selected entries go in one click, leaving only the middle one.
    ChildOf<QPushButton>(window, "cmdRemoveFile")->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("/b.spr"));
}
