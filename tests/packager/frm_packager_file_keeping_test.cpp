// What Build and the definition's saves write: the file the user named, never
// one of the package's own sources, and a definition only after asking where
// it changed on disk since, or where another user's or a read-only file
// stands in the way.
#include "packager_window_fixture.h"

#include "core/ui_common/document_file.h"
#include "killed_save.h"
#include "other_user.h"
#include "test_sandbox.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Build queues the path as the answer to the save dialog that BuildPackage opens, so Choose must
// come before the call; both helpers return the window's result, false when it refuses or the user
// declines.
class PackagerFileKeeping : public packagertest::PackagerWindowFixture {
protected:
    bool Build(const std::string& path)
    {
        dialogs.Choose(path);
        return window.BuildPackage();
    }
    bool SaveDefinition() { return window.SaveDefinition(); }
};

// The error_code overload turns a missing path into false instead of an exception; is_symlink
// looks at the link itself, so a dangling link still counts.
bool IsLink(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_symlink(path, error);
}

TEST_F(PackagerFileKeeping, BuildWritesThroughALinkTheUserNamed)
{
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", "fish")});
    testsupport::MakeSandboxFolder("rel");
    testsupport::MakeSandboxFolder("www");
    const std::string www = testsupport::WriteSandboxFile("www/Fish.exe", "last week's");
    const std::string link = testsupport::SandboxPath("rel/Fish.exe");
    // Both links are relative, resolved from rel/, so one points at an existing www/Fish.exe and
    // the other at a www/Fish.pkg that does not exist yet.
    std::filesystem::create_symlink("../www/Fish.exe", link);
    const std::string dangling = testsupport::SandboxPath("rel/Fish.pkg");
    std::filesystem::create_symlink("../www/Fish.pkg", dangling);

    ASSERT_TRUE(Build(link));
    ASSERT_TRUE(Build(dangling));

    EXPECT_TRUE(boxes.Empty());
    // The links must survive the builds: the bytes go to the files behind them, and rel/ ends up
    // holding only the two links, with no temporaries beside them.
    EXPECT_TRUE(IsLink(link));
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_NE(testsupport::ReadFileOrMissing(www), "last week's");
    EXPECT_EQ(::access(www.c_str(), X_OK), 0) << "the self-extracting package behind the link runs";
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("www/Fish.pkg")).substr(0, 5), "PKG01");
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("rel")),
              (std::vector<std::string>{"Fish.exe", "Fish.pkg"}));
}

TEST_F(PackagerFileKeeping, BuildRefusesAnOutputThatIsOneOfItsOwnSourcesNamingIt)
{
    const std::string fish = testsupport::WriteSandboxFile("fish.cob", "fish");
    window.DropFiles({fish, testsupport::WriteSandboxFile("ball.cob", "ball")});
    const std::string alias = testsupport::SandboxPath("Fish.pkg");
    // Fish.pkg is a link to a source of the package, so building to it would overwrite fish.cob
    // through the link.
    std::filesystem::create_symlink("fish.cob", alias);
    struct Case {
        std::string output, named;
    };
    // For the link, the message names both the link and the file it resolves to.
    const Case cases[] = {{fish, fish}, {alias, alias + ", which is " + fish}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        boxes.Clear();
        EXPECT_FALSE(Build(c.output));
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "The package cannot be built as " + c.named +
                                         ": that file is in the package's own list of files. Choose another name "
                                         "for the package.");
        // Each refusal leaves the source untouched and does not record the refused output as the
        // package's file name.
        EXPECT_EQ(testsupport::ReadFileOrMissing(fish), "fish");
        EXPECT_EQ(window.Definition().PackageFilename, "") << "the refused name is not kept as the package's";
    }
}

// Writes a minimal definition with CRLF lines and no files. Writing again under the same name
// replaces the text, which the next test uses to change the file behind the window's back.
std::string WriteDefinition(const std::string& name, const std::string& title)
{
    return testsupport::WriteSandboxFile(name, "[Package]\r\nTitle=" + title +
                                                   "\r\nCompressFiles=True\r\nCreatures2=False\r\nFileCount=0\r\n\r\n"
                                                   "[Files]\r\n");
}

TEST_F(PackagerFileKeeping, SavingADefinitionChangedOnDiskAsksAndNoKeepsBoth)
{
    const std::string path = WriteDefinition("fish.pkd", "Fish");
    window.OpenFileByExtension(path);
    WriteDefinition("fish.pkd", "Changed elsewhere");
    // Dropping a file marks the definition Modified, so there is something to save.
    window.DropFiles({"/x/fish.cob"});

    // No turns down the overwrite: the save returns false, the outside text stays on disk, and the
    // window stays Modified.
    boxes.Answer(platform::MessageAnswer::No);
    EXPECT_FALSE(SaveDefinition());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, ui_common::ChangedOnDiskQuestion(path));
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(boxes.Last().defaultButton, 2);
    EXPECT_NE(testsupport::ReadFileOrMissing(path).find("Changed elsewhere"), std::string::npos);
    EXPECT_TRUE(window.Definition().Modified);

    // Yes overwrites. The later save then asks nothing, because the file on disk is as this window
    // wrote it.
    boxes.Answer(platform::MessageAnswer::Yes);
    EXPECT_TRUE(SaveDefinition());
    EXPECT_NE(testsupport::ReadFileOrMissing(path).find("Title=Fish"), std::string::npos);
    boxes.Clear();
    window.DropFiles({"/x/ball.cob"});
    EXPECT_TRUE(SaveDefinition());
    EXPECT_TRUE(boxes.Empty()) << "saved by this window, the file is as the window left it";
}

// A save into a definition of two names, killed before its first new byte:
// the definition opens as it was, and says where the copy of it is.
TEST_F(PackagerFileKeeping, OpeningADefinitionWhoseSaveWasCutShortSaysWhereItsEarlierBytesAre)
{
    const std::string path = WriteDefinition("fish.pkd", "Fish");
    // The hard link gives the file a second name, so the save cannot swap in a new file and must
    // write in place; it is killed before its first new byte, and exactly one kept copy is
    // expected.
    ASSERT_EQ(::link(path.c_str(), testsupport::SandboxPath("other name.pkd").c_str()), 0);
    ASSERT_TRUE(testsupport::KillSaveInPlaceAt(path, "[Package]\r\nTitle=Cut short\r\n",
                                               platform::InPlaceStep::WritingNewBytes, 0));
    const std::vector<std::string> copies = platform::KeptCopiesOf(path);
    ASSERT_EQ(copies.size(), 1u);

    // Opening reports where the kept copy is, and the title shows the definition was read as it
    // was before the cut-short save.
    window.OpenFileByExtension(path);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, ui_common::KeptCopiesNotice(path, copies));
    EXPECT_EQ(boxes.Last().title, "Parcelon");
    EXPECT_EQ(window.Definition().Title, "Fish");
}

TEST_F(PackagerFileKeeping, AReadOnlyDefinitionIsNotReplaced)
{
    const std::string path = WriteDefinition("fish.pkd", "Fish");
    window.OpenFileByExtension(path);
    // The permissions are removed only after opening, so the open succeeds and the save meets
    // permission denied; the file gains no fish.cob line and the window stays Modified.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    window.DropFiles({"/x/fish.cob"});
    EXPECT_FALSE(SaveDefinition());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Unable to save package definition to " + path + "!\n\nPermission denied.");
    EXPECT_EQ(testsupport::ReadFileOrMissing(path).find("fish.cob"), std::string::npos);
    EXPECT_TRUE(window.Definition().Modified);
}

// Root's package that every user may write, in root's folder that only root
// may write into, built again by nobody: written in place, the compressed
// files waiting in nobody's own state folder.
TEST_F(PackagerFileKeeping, BuildWritesAPackageTheUserMayWriteInAFolderThatIsNotTheirs)
{
    // The test runs twice: the outer run prepares root's folder and reruns this test as another
    // user, and in that rerun OtherUsersFolder is non-empty, so only the build branch runs. The
    // test is skipped when no other user is available.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        window.DropFiles({folder + "/fish.cob"});
        EXPECT_TRUE(Build(folder + "/fish.pkg"));
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    testsupport::SharedFolder shared;
    const std::string roots = shared.OwnersOnlyFolder("roots");
    std::filesystem::copy_file(testsupport::WriteSandboxFile("fish.cob", std::string(100000, 'f')),
                               roots + "/fish.cob");
    std::filesystem::copy_file(testsupport::WriteSandboxFile("fish.pkg", "root's last build"), roots + "/fish.pkg");
    // The source is readable by all, and the package is writable by all, in a folder only its
    // owner may write into.
    ASSERT_EQ(::chmod((roots + "/fish.cob").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((roots + "/fish.pkg").c_str(), 0666), 0);
    // The inode is recorded before the build, so an equal inode afterwards shows the package was
    // written in place rather than replaced, which would need write rights on the folder.
    struct stat before {};
    ASSERT_EQ(::stat((roots + "/fish.pkg").c_str(), &before), 0);

    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(roots);
    EXPECT_TRUE(run.Passed()) << run.output;
    EXPECT_EQ(testsupport::ReadFileOrMissing(roots + "/fish.pkg").substr(0, 5), "PKG01");
    struct stat after {};
    ASSERT_EQ(::stat((roots + "/fish.pkg").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    // The package stays owned by uid 0, and the folder holds nothing but its two files.
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(testsupport::NamesInFolder(roots), (std::vector<std::string>{"fish.cob", "fish.pkg"}));
}

// Root's definition in a folder every user may write into, saved by nobody.
TEST_F(PackagerFileKeeping, AnotherUsersDefinitionIsNotReplacedThroughTheFoldersRights)
{
    // The reverse case: the folder is writable by every user, but the file is root's and 0644. The
    // save must fail with permission denied rather than replace the file through the folder's
    // rights.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        const std::string path = folder + "/shared.pkd";
        window.OpenFileByExtension(path);
        window.DropFiles({"/x/nobody.cob"});
        EXPECT_FALSE(SaveDefinition());
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Unable to save package definition to " + path + "!\n\nPermission denied.");
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    testsupport::SharedFolder shared;
    const std::string before = testsupport::ReadFileOrMissing(WriteDefinition("shared.pkd", "Root's"));
    std::filesystem::copy_file(testsupport::SandboxPath("shared.pkd"), shared.File("shared.pkd"));
    ASSERT_EQ(::chmod(shared.File("shared.pkd").c_str(), 0644), 0);

    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(shared.Path());
    EXPECT_TRUE(run.Passed()) << run.output;
    // Afterwards the bytes are those root wrote, and the owner is still uid 0.
    EXPECT_EQ(testsupport::ReadFileOrMissing(shared.File("shared.pkd")), before);
    struct stat info {};
    ASSERT_EQ(::stat(shared.File("shared.pkd").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
}

} // namespace
