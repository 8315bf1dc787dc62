// A save keeps the file it writes as the file it was: a read-only file or one
// of another user is refused, and a file that a new one could not stand in
// for is written in place.
#include "platform/file_io.h"
#include "platform/in_place_write.h"
#include "child_process.h"
#include "other_user.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::AtSymbolicLink;

// Uses lstat, so a symbolic link is described as the link and not its target. A failed call is
// recorded as a test failure naming the path, and the zeroed stat is returned.
struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Each refusal test runs once per link policy, so a refusal may not depend on how
// WriteFileAtomically treats links.
const AtSymbolicLink kBothWays[] = {AtSymbolicLink::Replace, AtSymbolicLink::WriteThrough};

// Counts the names that begin with ".drovane-save" (rfind at position 0 is a prefix test). The
// tests expect zero after both a refused save and a finished one, so nothing may be left staged
// beside the file.
int TemporariesIn(const std::string& folder)
{
    int count = 0;
    for (const std::string& name : testsupport::NamesInFolder(folder))
        count += name.rfind(".drovane-save", 0) == 0 ? 1 : 0;
    return count;
}

std::string WayName(AtSymbolicLink way)
{
    return way == AtSymbolicLink::Replace ? "replacing links" : "through links";
}

TEST(FileKeeping, AReadOnlyFileIsRefusedWithTheSystemsReasonEvenForRoot)
{
    // Three modes times two policies make six rounds. Each round compares st_mode & 07777 with the
    // mode it set, so 0444 must still read back as 0444 after the refusal.
    for (const mode_t mode : {0444, 0400, 0000}) {
        for (const AtSymbolicLink way : kBothWays) {
            SCOPED_TRACE(WayName(way) + ", mode " + std::to_string(mode));
            const std::string path = testsupport::WriteSandboxFile("locked.cob", "old");
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            // The inode is taken before the save, so an unchanged inode afterwards shows the file
            // was neither replaced nor recreated.
            const ino_t before = StatOf(path).st_ino;
            std::string error;
            EXPECT_FALSE(platform::WriteFileAtomically(path, "new", &error, way));
            EXPECT_EQ(error, platform::SystemErrorText(EACCES));
            EXPECT_EQ(StatOf(path).st_ino, before);
            EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
            ::chmod(path.c_str(), 0600);
            // Mode 0600 was given back just above so the old bytes can be read even from a mode
            // 0000 file by a user who is not root. The file is then removed, so the next round's
            // WriteSandboxFile creates it anew.
            EXPECT_EQ(testsupport::ReadFileOrMissing(path), "old");
            EXPECT_EQ(TemporariesIn(testsupport::SandboxFolder()), 0);
            ::unlink(path.c_str());
        }
    }
}

// The link's target is relative, so it resolves to shared.spr in the same sandbox folder. Writing
// through it must meet the 0444 file's refusal, and lstat must still see a link afterwards.
TEST(FileKeeping, AReadOnlyFileBehindALinkIsRefusedAndTheLinkStays)
{
    const std::string file = testsupport::WriteSandboxFile("shared.spr", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::string link = testsupport::SandboxPath("link.spr");
    ASSERT_EQ(::symlink("shared.spr", link.c_str()), 0);
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(link, "new", &error, AtSymbolicLink::WriteThrough));
    EXPECT_EQ(error, platform::SystemErrorText(EACCES));
    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
    EXPECT_EQ(testsupport::ReadFileOrMissing(file), "old");
}

// Two names share one inode. WriteThrough writes in place, so both names see each save, while
// Replace puts a new inode under one name and leaves the other name with the old bytes.
TEST(FileKeeping, AHardLinkedFileIsWrittenInPlaceForTheUserAndSplitForAPackage)
{
    const std::string file = testsupport::WriteSandboxFile("fish.cob", "old bytes, longer than the new");
    const std::string other = testsupport::SandboxPath("other name.cob");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const ino_t inode = StatOf(file).st_ino;

    // The old bytes are longer than "new", so reading exactly "new" through the other name shows
    // the in-place write also cut off the old tail.
    ASSERT_TRUE(platform::WriteFileAtomically(file, "new", nullptr, AtSymbolicLink::WriteThrough));
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
    EXPECT_EQ(testsupport::ReadFileOrMissing(other), "new") << "the other name sees the save";

    // At 300000 bytes, the second save grows the shared inode far past its first size, and it goes
    // through the other name to show that either name works.
    const std::string longer(300000, 'x');
    ASSERT_TRUE(platform::WriteFileAtomically(other, longer, nullptr, AtSymbolicLink::WriteThrough));
    EXPECT_EQ(testsupport::ReadFileOrMissing(file), longer);
    EXPECT_EQ(TemporariesIn(testsupport::SandboxFolder()), 0) << "nothing is left beside them";

    ASSERT_TRUE(platform::WriteFileAtomically(file, "from a package", nullptr, AtSymbolicLink::Replace));
    EXPECT_NE(StatOf(file).st_ino, inode);
    EXPECT_EQ(testsupport::ReadFileOrMissing(other), longer);
}

// Root may give the new file the old one's owner and group, so the file is
// replaced as usual and stays whose it was.
TEST(FileKeeping, AnotherUsersFileSavedByRootKeepsItsOwnerGroupAndMode)
{
    // Only root can chown a file to another user, so any other user skips this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another user";
    const std::string path = testsupport::WriteSandboxFile("theirs.s16", "old");
    ASSERT_EQ(::chown(path.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    // Written through, the save must change the bytes yet keep the old file's owner, its group
    // (kOtherUser serves as both ids) and mode 0604.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new", nullptr, AtSymbolicLink::WriteThrough));
    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_uid, testsupport::kOtherUser);
    EXPECT_EQ(info.st_gid, testsupport::kOtherUser);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(testsupport::ReadFileOrMissing(path), "new");
}

// Root's files in a folder that every user may write into, saved over by nobody.
TEST(FileKeeping, AnotherUsersFileIsRefusedOrWrittenInPlaceNeverReplacedThroughTheFolder)
{
    // This test plays two roles. Run by RunThisTestAsOtherUser, it finds its folder and makes the
    // saves as that user; otherwise it builds root's files and checks what the child left behind.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        for (const AtSymbolicLink way : kBothWays) {
            SCOPED_TRACE(WayName(way));
            std::string error;
            // shared.cob is root's with mode 0644, so under neither policy may the user write it
            // or replace it through the writable folder, and the text must be exactly the EACCES
            // reason.
            EXPECT_FALSE(platform::WriteFileAtomically(folder + "/shared.cob", "nobody's", &error, way));
            EXPECT_EQ(error, platform::SystemErrorText(EACCES));
        }
        // open.cob is mode 0666, so the user may write it, and it must be written in place.
        EXPECT_TRUE(platform::WriteFileAtomically(folder + "/open.cob", "nobody's", nullptr,
                                                  AtSymbolicLink::WriteThrough));
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    testsupport::SharedFolder shared;
    const std::string locked = testsupport::WriteSandboxFile("shared.cob", "root's");
    const std::string open = testsupport::WriteSandboxFile("open.cob", "root's, for everyone");
    // Renaming moves the files made as root into the shared folder, and root stays their owner.
    for (const std::string& file : {locked, open})
        std::filesystem::rename(file, shared.File(std::filesystem::path(file).filename()));
    ASSERT_EQ(::chmod(shared.File("shared.cob").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(shared.File("open.cob").c_str(), 0666), 0);
    const ino_t openInode = StatOf(shared.File("open.cob")).st_ino;

    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(shared.Path());
    EXPECT_TRUE(run.Passed()) << run.output;

    EXPECT_EQ(testsupport::ReadFileOrMissing(shared.File("shared.cob")), "root's");
    EXPECT_EQ(StatOf(shared.File("shared.cob")).st_uid, 0u);
    EXPECT_EQ(testsupport::ReadFileOrMissing(shared.File("open.cob")), "nobody's");
    const struct stat written = StatOf(shared.File("open.cob"));
    EXPECT_EQ(written.st_ino, openInode) << "written in place";
    EXPECT_EQ(written.st_uid, 0u);
    EXPECT_EQ(written.st_mode & 07777, 0666u);
    // Exactly the two files remain, so no temporary or replacement is left in the shared folder.
    EXPECT_EQ(testsupport::NamesInFolder(shared.Path()), (std::vector<std::string>{"open.cob", "shared.cob"}));
}

// Root's file that every user may write, in root's folder that only root may
// write into, saved by nobody as the editors and Build save: written in place,
// the new bytes and the old ones' copy waiting in nobody's own state folder.
TEST(FileKeeping, AFileTheUserMayWriteInAFolderThatIsNotTheirsIsWrittenInPlace)
{
    // In the child role, the file is written in place and the package is staged in another folder
    // and then committed. A new file is refused, because the user may not create it in root's
    // folder.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        std::string error;
        EXPECT_TRUE(platform::WriteFileAtomically(folder + "/shared.cob", "nobody's", &error,
                                                  AtSymbolicLink::WriteThrough))
            << error;
        platform::ReplacementFile package(folder + "/shared.pkg", platform::ReplacementFile::StaleTemporaries::Clear,
                                          AtSymbolicLink::WriteThrough);
        ASSERT_GE(package.Descriptor(), 0) << package.Error();
        EXPECT_NE(package.StagingFolder(), package.Folder());
        EXPECT_TRUE(platform::WriteAll(package.Descriptor(), std::string(600000, 'p')));
        EXPECT_TRUE(package.Commit(&error)) << error;
        EXPECT_FALSE(platform::WriteFileAtomically(folder + "/new.cob", "nobody's", &error,
                                                   AtSymbolicLink::WriteThrough));
        EXPECT_EQ(error, platform::SystemErrorText(EACCES)) << "a new file is no file the user may write";
        // After the saves, neither a kept copy of shared.cob nor anything in the user's saves
        // folder may remain.
        EXPECT_TRUE(platform::KeptCopiesOf(folder + "/shared.cob").empty());
        EXPECT_TRUE(testsupport::NamesInFolder(*platform::UserSavesFolder(false)).empty());
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    testsupport::SharedFolder shared;
    // The files are made 0666, so the other user may write each one. Afterwards the parent checks
    // that only these two names exist in the folder.
    const std::string roots = shared.OwnersOnlyFolder("roots");
    for (const char* name : {"shared.cob", "shared.pkg"}) {
        const std::string path = roots + "/" + name;
        // The old text is longer than "nobody's", so reading back exactly "nobody's" shows the
        // in-place write also truncated the file.
        ASSERT_TRUE(platform::WriteFileAtomically(path, "root's, a little longer than nobody's"));
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    }
    const ino_t inode = StatOf(roots + "/shared.cob").st_ino;

    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(roots);
    EXPECT_TRUE(run.Passed()) << run.output;

    EXPECT_EQ(testsupport::ReadFileOrMissing(roots + "/shared.cob"), "nobody's");
    EXPECT_TRUE(testsupport::ReadFileOrMissing(roots + "/shared.pkg") == std::string(600000, 'p'));
    const struct stat written = StatOf(roots + "/shared.cob");
    EXPECT_EQ(written.st_ino, inode) << "written in place";
    EXPECT_EQ(written.st_uid, 0u);
    EXPECT_EQ(written.st_mode & 07777, 0666u);
    EXPECT_EQ(testsupport::NamesInFolder(roots), (std::vector<std::string>{"shared.cob", "shared.pkg"}));
}

// The child returns this text when it cannot set up its own mount, and it is compared by value
// below so the test skips rather than fails.
constexpr const char* kCannotMount = "this process may not mount a small disk of its own";

// On a disk too small for the old file and the new one, a save in place is
// refused before the old file changes: a child of its own mounts the small
// disk where only it sees it.
TEST(FileKeeping, AFullDiskRefusesASaveInPlaceBeforeTheFileChanges)
{
    const std::string disk = testsupport::MakeSandboxFolder("disk");
    const std::string failure = testsupport::FailureInChild([&disk]() -> std::string {
        // Sets up a new mount namespace and makes / recursively private so the mount does not
        // propagate out of it, then lays a 64 KiB tmpfs over the sandbox folder. Any failing step
        // returns kCannotMount.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kCannotMount;
        const std::string file = disk + "/fish.cob", other = disk + "/alias.cob";
        // The second name makes the file hard-linked, so the WriteThrough saves below go in place,
        // as in the hard-link test.
        const std::string old(24 * 1024, 'o');
        std::string error;
        if (!platform::WriteFileAtomically(file, old, &error) || ::link(file.c_str(), other.c_str()) != 0)
            return "writing the old file and a second name of it: " + error + platform::SystemErrorText(errno);
        // 36 KiB of new bytes beside the 24 KiB old file must be refused on the 64 KiB disk with
        // exactly the ENOSPC text, while the 28 KiB save further down must fit.
        if (platform::WriteFileAtomically(file, std::string(36 * 1024, 'n'), &error, AtSymbolicLink::WriteThrough))
            return "a save larger than the disk has room for was not refused";
        if (error != platform::SystemErrorText(ENOSPC))
            return "the larger save was refused with \"" + error + "\", not as the disk is full";
        std::string back;
        // Reading back all 24 KiB of 'o' shows the refusal came before any byte of the old file
        // changed.
        if (!platform::ReadWholeFile(file, back, &error) || back != old)
            return "the refused save changed the old file (" + std::to_string(back.size()) + " bytes read back)" +
                   error;
        if (!platform::WriteFileAtomically(file, std::string(28 * 1024, 'n'), &error, AtSymbolicLink::WriteThrough))
            return "a save that fits was refused: " + error;
        return "";
    });
    if (failure == kCannotMount)
        GTEST_SKIP() << failure;
    // An empty result means the child reached its end; any other text names the step that failed.
    EXPECT_EQ(failure, "");
}

TEST(FileKeeping, AFilesVersionChangesWithItsBytesAndItsReplacement)
{
    const std::string path = testsupport::WriteSandboxFile("two.cob", "one");
    // A version must be equal for an untouched file, absent for a missing one, and different after
    // a replacement.
    const auto first = platform::CurrentFileVersion(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(platform::CurrentFileVersion(path), first);
    EXPECT_FALSE(platform::CurrentFileVersion(testsupport::SandboxPath("missing.cob")));

    ASSERT_TRUE(platform::WriteFileAtomically(path, "two"));
    const auto replaced = platform::CurrentFileVersion(path);
    EXPECT_NE(replaced, first);

    // Appending one byte through an open descriptor keeps the inode, so the version must change
    // with the bytes themselves and not only with a replacement.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "!", 1), 1);
    ::close(fd);
    EXPECT_NE(platform::CurrentFileVersion(path), replaced);
}

} // namespace
