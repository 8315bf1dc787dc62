// Frambly's saves keep the file the user named: a read-only file or another
// user's is refused, a file changed on disk since, or another name of the
// document's own file after a change of type, is written only when the user
// says so, and a bitmap export writes through a link, but no save or export
// writes through one that another user planted in a sticky shared folder.
#include "frambly_window_fixture.h"

#include "core/media/bitmap.h"
#include "core/media/sprite.h"
#include "core/ui_common/document_file.h"
#include "platform/link_rule.h"
#include "sprite_file_editor/export_naming.h"
#include "other_user.h"
#include "test_sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace frambly_test;

namespace {

class FramblyFileKeeping : public FramblyWindow {
protected:
    // Returns the sprite type of the file on disk, or 0 when it cannot be read as an S16 file, so
    // a test can tell whether a refused save left the original type in place.
    int TypeOfFile(const std::string& path)
    {
        media::Sprite read;
        return read.LoadS16File(path) ? read.SpriteType() : 0;
    }
    // Converts the document to the 555 type, which marks it changed and gives the save something
    // to write.
    void ChangeTo555() { ChildOf<QRadioButton>(window, "optS16555")->click(); }
    // A refused save shows exactly one permission error and leaves the document marked changed,
    // with the asterisk still in the title.
    void ExpectRefusedAndUnsaved(const std::string& path)
    {
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Error opening file '" + path + "':\n\nPermission denied");
        EXPECT_TRUE(window.Document().FileChanged);
        EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("*]")));
    }
};

TEST_F(FramblyFileKeeping, AReadOnlySpriteFileIsRefusedAndTheDocumentStaysUnsaved)
{
    const std::string path = SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 2);
    // Mode 0444 leaves the file readable but grants write permission to no one.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    StartWith(path);
    ChangeTo555();
    Trigger("mnuFileSave");
    ExpectRefusedAndUnsaved(path);
    EXPECT_EQ(TypeOfFile(path), media::kSpriteTypeCreatures2565);
}

// Root's sprite file in a folder every user may write into, saved by nobody.
TEST_F(FramblyFileKeeping, AnotherUsersSpriteFileIsNotReplacedThroughTheFoldersRights)
{
    // A non-empty folder means this process is the rerun as the other user, started further down:
    // it tries the save, expects the refusal and stops there.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        const std::string path = folder + "/walk.s16";
        StartWith(path);
        ChangeTo555();
        Trigger("mnuFileSave");
        ExpectRefusedAndUnsaved(path);
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    // The running user puts a sprite file into a shared folder with mode 0644, so only its owner
    // may write it.
    testsupport::SharedFolder shared;
    const std::string path = shared.File("walk.s16");
    std::filesystem::rename(SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 2), path);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    // The same test runs again as the other user, who takes the first branch above. Afterwards the
    // file must keep its type and still belong to user 0.
    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(shared.Path());
    EXPECT_TRUE(run.Passed()) << run.output;
    EXPECT_EQ(TypeOfFile(path), media::kSpriteTypeCreatures2565);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
}

TEST_F(FramblyFileKeeping, AChangeOfTypeOntoAnotherNameOfTheDocumentsOwnFileAsksFirst)
{
    const std::string path = SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 2);
    const std::string link = testsupport::SandboxPath("walk.spr");
    // A relative link in the same folder makes walk.spr another name for walk.s16; that becomes
    // the document's name once the type changes to SPR.
    std::filesystem::create_symlink("walk.s16", link);
    StartWith(path);
    ChildOf<QRadioButton>(window, "optSPR")->click();

    boxes.Answer(platform::MessageAnswer::No);
    Trigger("mnuFileSave");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, ui_common::OtherNameOfOwnFileQuestion(link, path));
    EXPECT_EQ(boxes.Last().defaultButton, 2);
    EXPECT_EQ(TypeOfFile(path), media::kSpriteTypeCreatures2565) << "No leaves the file as it was";
    EXPECT_TRUE(window.Document().FileChanged);
}

TEST_F(FramblyFileKeeping, SavingOverAFileChangedOnDiskAsksFirst)
{
    const std::string path = SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 2);
    StartWith(path);
    // Rewriting the file with five images after it was opened makes it differ from what the window
    // loaded.
    SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 5);
    ChangeTo555();

    boxes.Answer(platform::MessageAnswer::No);
    Trigger("mnuFileSave");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, ui_common::ChangedOnDiskQuestion(path));
    media::Sprite kept;
    ASSERT_TRUE(kept.LoadS16File(path));
    EXPECT_EQ(kept.NumberOfSpritesInFile(), 5);

    boxes.Clear();
    boxes.Answer(platform::MessageAnswer::No);
    // Save As onto the same path meets the same question.
    dialogs.Choose(path);
    Trigger("mnuFileSaveAs");
    ASSERT_EQ(boxes.Messages().size(), 1u) << "Save As onto it asks too";
    EXPECT_EQ(boxes.Last().text, ui_common::ChangedOnDiskQuestion(path));
    EXPECT_EQ(TypeOfFile(path), media::kSpriteTypeCreatures2565);

    boxes.Clear();
    // Yes finally writes the converted type and clears the changed flag.
    boxes.Answer(platform::MessageAnswer::Yes);
    Trigger("mnuFileSave");
    EXPECT_EQ(TypeOfFile(path), media::kSpriteTypeCreatures2555);
    EXPECT_FALSE(window.Document().FileChanged);
}

TEST_F(FramblyFileKeeping, ABitmapExportWritesThroughALink)
{
    StartWith(SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 2));
    const std::string www = testsupport::MakeSandboxFolder("www");
    const std::string rel = testsupport::MakeSandboxFolder("rel");
    testsupport::WriteSandboxFile("www/walk.bmp", "old");
    // Both links are relative to rel: one leads to an existing file that is not a bitmap, the
    // other to a name that does not exist yet. Each export must leave the link in place and a
    // readable bitmap at its target.
    std::filesystem::create_symlink("../www/walk.bmp", rel + "/walk.bmp");
    std::filesystem::create_symlink("../www/new.bmp", rel + "/new.bmp");
    for (const std::string name : {"walk.bmp", "new.bmp"}) {
        SCOPED_TRACE(name);
        dialogs.Choose(rel + "/" + name, 1);
        Trigger("mnuEditExport");
        EXPECT_TRUE(std::filesystem::is_symlink(rel + "/" + name));
        media::Bitmap exported;
        EXPECT_TRUE(exported.LoadBitmapFile(www + "/" + name));
    }
    EXPECT_TRUE(boxes.Empty());
}

// The refusal text the platform gives for a link owned by the other user.
std::string PlantedLinkRefusal(const std::string& link)
{
    return platform::RefusedLinkText(link, testsupport::kOtherUser);
}

// As root, in a sticky folder that every user may write into, links that
// nobody planted to root's file: neither a save nor an export goes through them.
TEST_F(FramblyFileKeeping, SaveAsOntoALinkThatAnotherUserPlantedInAStickyFolderWritesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    const testsupport::SharedFolder shared(testsupport::SharedFolder::Sticky::Yes);
    const std::string important = testsupport::WriteSandboxFile("important.conf", "root's settings");
    const std::string link = shared.File("foo.spr");
    // The planted link belongs to another user and leads to a file of root's.
    ASSERT_TRUE(testsupport::PlantLink(important, link));
    const std::string path = SavedSprite("walk.spr", media::kSpriteTypeCreatures1, 2);
    Start({QStringLiteral("-loadspr"), Q(path)});

    dialogs.Choose(link);
    Trigger("mnuFileSaveAs");
    // The refusal comes before any replace question. The document keeps its old name, and
    // afterwards the folder holds only the planted link.
    ASSERT_EQ(boxes.Messages().size(), 1u) << "no question first";
    EXPECT_EQ(boxes.Last().text, "Error opening file '" + link + "':\n\n" + PlantedLinkRefusal(link));
    EXPECT_EQ(testsupport::ReadFileOrMissing(important), "root's settings");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(window.Document().CurrentSpriteFileName.toStdString(), path);
    EXPECT_EQ(testsupport::NamesInFolder(shared.Path()), std::vector<std::string>{"foo.spr"});
}

TEST_F(FramblyFileKeeping, AnExportWithAPrefixAndNumbersDoesNotWriteThroughALinkAnotherUserPlanted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    const testsupport::SharedFolder shared(testsupport::SharedFolder::Sticky::Yes);
    const std::string important = testsupport::WriteSandboxFile("important.conf", "root's settings");
    ASSERT_TRUE(testsupport::PlantLink(important, shared.File("Walk1.bmp")));
    StartWith(SavedSprite("walk.s16", media::kSpriteTypeCreatures2565, 2));
    Key(Qt::Key_A, Qt::ControlModifier);
    // The export dialog is modal, so this zero-delay timer fills it from inside its event loop.
    // Bitmap type, prefix Walk in the shared folder and numbers from 1 without padding name the
    // images Walk1.bmp, Walk2.bmp and so on.
    QTimer::singleShot(0, [&shared] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ChildOf<QComboBox>(dialog, "cboFileType")->setCurrentIndex(frambly::kExportBitmap);
        ChildOf<QRadioButton>(dialog, "optAutmaticallyName")->click();
        ChildOf<QLineEdit>(dialog, "txtPrefix")->setText(Q(shared.File("Walk")));
        ChildOf<QLineEdit>(dialog, "txtStartSuffixAt")->setText(QStringLiteral("1"));
        ChildOf<QCheckBox>(dialog, "chkPadWithZeros")->setChecked(false);
        ChildOf<QPushButton>(dialog, "cmdExport")->click();
    });
    Trigger("mnuEditExport");

    const std::string link = shared.File("Walk1.bmp");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The error carries the EACCES number followed by the link refusal text.
    EXPECT_EQ(boxes.Last().text, "An error occurred while trying to open '" + link + "' for writing:\nError " +
                                     std::to_string(EACCES) + ": " + PlantedLinkRefusal(link));
    EXPECT_EQ(testsupport::ReadFileOrMissing(important), "root's settings");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    media::Bitmap second;
    // A refused first file does not stop the next image from being exported.
    EXPECT_TRUE(second.LoadBitmapFile(shared.File("Walk2.bmp"))) << "the next image is exported as before";
}

} // namespace
