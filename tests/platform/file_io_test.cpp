/*
 * Tests the platform file helpers. WriteFileAtomically writes the whole new content before the
 * target changes: a failed write leaves the old file whole, and no ".drovane-save" temporary stays
 * behind. The tests cover keeping the replaced file's mode, clearing set-id bits, replacing or
 * writing through symbolic links, and clearing stale temporaries. ReadWholeFile accepts only
 * regular files within a size bound and leaves its output untouched on failure. IsSameFile
 * compares paths by what the file system resolves them to. ReplacementFile gives a file a name
 * only on Commit. IsPlainFileName accepts only single, harmless path components.
 */
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

TEST(FileIo, WritesAndReadsBackEveryByte)
{
    const std::string path = testsupport::SandboxPath("data.bin");
    // The explicit length keeps the leading NUL; the bytes also include 0xFF and a CR LF pair.
    const std::string bytes("\0\x01\xFFzz\r\n", 7);
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    std::string back;
    ASSERT_TRUE(platform::ReadWholeFile(path, back));
    EXPECT_EQ(back, bytes);
    // After a successful save, no temporary is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SandboxFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".drovane-save"), std::string::npos)
            << "a temporary file was left: " << entry.path();
}

// A file-size limit makes the write fail part-way, as a full disk would.
TEST(FileIo, FailedWriteLeavesTheOldFileWhole)
{
    const std::string path = testsupport::SandboxPath("doc.cob");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it makes
    // the write fail with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The 3-byte "old" fits under an 8-byte limit, but the 35-byte new content does not.
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool written = platform::WriteFileAtomically(path, "new contents, longer than the limit", &error);
    // The limit is restored right after the write, so the following read and later tests are not
    // limited.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    // The error is the system's text for EFBIG.
    EXPECT_EQ(error, "File too large");
    std::string back;
    ASSERT_TRUE(platform::ReadWholeFile(path, back));
    EXPECT_EQ(back, "old");
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SandboxFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".drovane-save"), std::string::npos);
}

TEST(FileIo, WriteIntoMissingFolderFailsWithTheSystemText)
{
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(testsupport::SandboxPath("none/x.cob"), "x", &error));
    // The error is the system's text for ENOENT.
    EXPECT_EQ(error, "No such file or directory");
}

TEST(FileIo, ReadingMissingFileOrFolderFails)
{
    // On failure the output string keeps its earlier content; reading a folder fails as well.
    std::string bytes = "kept", error;
    EXPECT_FALSE(platform::ReadWholeFile(testsupport::SandboxPath("missing"), bytes, &error));
    EXPECT_EQ(bytes, "kept");
    EXPECT_FALSE(platform::ReadWholeFile(testsupport::SandboxFolder(), bytes, &error));
}

TEST(FileIo, KeepsThePermissionsOfTheFileItReplaces)
{
    const std::string path = testsupport::SandboxPath("installer");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "1"));
    // The replacement must carry the executable bits the old file had.
    chmod(path.c_str(), 0755);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "2"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(FileIo, ASavedFileNeverCarriesSetIdBitsNorFollowsALink)
{
    // Both files get setuid and setgid; the link points at the program.
    const std::string program = testsupport::WriteSandboxFile("program", "elf");
    ASSERT_EQ(chmod(program.c_str(), 06755), 0);
    const std::string replaced = testsupport::WriteSandboxFile("replaced", "old");
    ASSERT_EQ(chmod(replaced.c_str(), 06755), 0);
    const std::string link = testsupport::SandboxPath("link.cob");
    ASSERT_EQ(symlink(program.c_str(), link.c_str()), 0);
    // A fixed umask of 022 makes a newly created file's mode 0666 & ~022 = 0644; the old mask is
    // restored afterwards.
    const mode_t mask = umask(022);

    // Without WriteThrough, the link itself is replaced by a new regular file, and the program it
    // pointed to keeps "elf".
    ASSERT_TRUE(platform::WriteFileAtomically(link, "package bytes"));
    ASSERT_TRUE(platform::WriteFileAtomically(replaced, "new"));
    umask(mask);

    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0644u) << "a link's target lends its mode to nothing";
    ASSERT_EQ(lstat(replaced.c_str(), &info), 0);
    // The replaced file keeps 0755 but loses the 06000 set-id bits.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(testsupport::ReadFileOrMissing(program), "elf");
}

// Sets both access and modification times the given number of seconds into the past.
void AgeFile(const std::string& path, int seconds)
{
    const timeval then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), then), 0);
}

TEST(FileIo, ASaveClearsOnlyOldTemporariesOfItsOwn)
{
    // An hour-old name of the temporary's shape is removed. A fresh one is kept, as if still being
    // written. An old name of another shape is kept as well.
    const std::string old = testsupport::WriteSandboxFile(".drovane-save-a1B2c3", "killed");
    AgeFile(old, 3600);
    const std::string fresh = testsupport::WriteSandboxFile(".drovane-save-x9Y8z7", "in use");
    const std::string foreign = testsupport::WriteSandboxFile(".drovane-save-notes.txt", "mine");
    AgeFile(foreign, 3600);

    ASSERT_TRUE(platform::WriteFileAtomically(testsupport::SandboxPath("doc.cob"), "x"));

    EXPECT_EQ(testsupport::ReadFileOrMissing(old), "<missing>");
    EXPECT_EQ(testsupport::ReadFileOrMissing(fresh), "in use");
    EXPECT_EQ(testsupport::ReadFileOrMissing(foreign), "mine");
}

// Counts direct entries only; "." and ".." are not listed.
int EntriesIn(const std::string& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// lstat looks at the link itself rather than at its target.
bool IsLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A save told to write through a link replaces the file the link leads to, in
// that file's folder, and leaves the link (and every link on the way) alone.
TEST(FileIo, ASaveThroughALinkReplacesTheFileItLeadsTo)
{
    const std::string shared = testsupport::MakeSandboxFolder("shared");
    const std::string project = testsupport::MakeSandboxFolder("proj");
    const std::string fish = testsupport::WriteSandboxFile("shared/fish.cob", "old");
    ASSERT_EQ(chmod(fish.c_str(), 0640), 0);
    struct Case {
        std::string link;
        std::string pointsTo; // as the link holds it
    };
    // One link is absolute, one is relative to the link's own folder, and one reaches the file
    // through another link.
    const Case cases[] = {
        {project + "/absolute.cob", fish},
        {project + "/relative.cob", "../shared/fish.cob"},
        {project + "/chain.cob", "relative.cob"},
    };
    for (const Case& c : cases)
        ASSERT_EQ(symlink(c.pointsTo.c_str(), c.link.c_str()), 0);

    for (const Case& c : cases) {
        const std::string bytes = "saved through " + c.link;
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(c.link, bytes, &error, platform::AtSymbolicLink::WriteThrough))
            << c.link << ": " << error;
        EXPECT_TRUE(IsLink(c.link)) << c.link;
        EXPECT_EQ(testsupport::ReadFileOrMissing(fish), bytes) << c.link;
        struct stat info {};
        ASSERT_EQ(lstat(fish.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its own mode";
    }
    EXPECT_TRUE(IsLink(project + "/relative.cob"));
    // Only the three links remain in proj and only the file in shared, so no temporary was left on
    // either side.
    EXPECT_EQ(EntriesIn(project), 3) << "nothing was written beside the links";
    EXPECT_EQ(EntriesIn(shared), 1);
}

TEST(FileIo, ASaveThroughADanglingLinkMakesItsFileAndThroughALoopFails)
{
    const std::string folder = testsupport::MakeSandboxFolder("links");
    const std::string dangling = folder + "/new.spr";
    // The relative target resolves beside the link, so the missing file is created there.
    ASSERT_EQ(symlink("made.spr", dangling.c_str()), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(dangling, "first", nullptr, platform::AtSymbolicLink::WriteThrough));
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/made.spr"), "first");

    const std::string one = folder + "/one.spr", two = folder + "/two.spr";
    ASSERT_EQ(symlink("two.spr", one.c_str()), 0);
    ASSERT_EQ(symlink("one.spr", two.c_str()), 0);
    std::string error;
    // Two links pointing at each other can never reach a file; the save fails with ELOOP's text
    // and leaves both links as they were.
    EXPECT_FALSE(platform::WriteFileAtomically(one, "lost", &error, platform::AtSymbolicLink::WriteThrough));
    EXPECT_EQ(error, platform::SystemErrorText(ELOOP));
    EXPECT_TRUE(IsLink(one));
    EXPECT_TRUE(IsLink(two));
}

TEST(FileIo, PathsAreTheSameFileAsTheFileSystemTellsIt)
{
    const std::string folder = testsupport::MakeSandboxFolder("same");
    const std::string file = testsupport::WriteSandboxFile("same/a.spr", "a");
    const std::string other = testsupport::WriteSandboxFile("same/b.spr", "b");
    ASSERT_EQ(symlink("a.spr", (folder + "/link.spr").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), (folder + "/hard.spr").c_str()), 0);
    ASSERT_EQ(symlink("same", testsupport::SandboxPath("alias").c_str()), 0);
    ASSERT_EQ(symlink("gone.spr", (folder + "/dangling.spr").c_str()), 0);
    struct Case {
        std::string first, second;
        bool same;
    };
    // A symlink, a hard link, a path with "//./", and a path through a linked folder all count as
    // the same file. Missing files compare by resolved folder and name, and a dangling link
    // matches its missing target. Names differing only in case or extension are different files.
    const Case cases[] = {
        {file, folder + "/link.spr", true},
        {file, folder + "/hard.spr", true},
        {file, folder + "//./a.spr", true},
        {file, testsupport::SandboxPath("alias/a.spr"), true},
        {folder + "/new.spr", testsupport::SandboxPath("alias/../same/new.spr"), true},
        {folder + "/new.spr", testsupport::SandboxPath("alias/new.spr"), true},
        {folder + "/gone.spr", folder + "/dangling.spr", true},
        {file, other, false},
        {file, folder + "/A.spr", false},
        {folder + "/new.spr", folder + "/new.s16", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsSameFile(c.first, c.second), c.same) << c.first << " / " << c.second;
}

TEST(FileIo, AFileBeingWrittenHasNoNameUntilItIsCommitted)
{
    const std::string folder = testsupport::MakeSandboxFolder("saves");
    const std::string target = folder + "/doc.cob";
    {
        platform::ReplacementFile file(target);
        // A negative descriptor means creation failed, and Error() holds the reason.
        ASSERT_GE(file.Descriptor(), 0) << file.Error();
        ASSERT_EQ(write(file.Descriptor(), "abandoned", 9), 9);
        // Bytes written before Commit appear under no name; destroying the object without Commit
        // leaves the folder empty.
        EXPECT_EQ(EntriesIn(folder), 0);
    }
    EXPECT_EQ(EntriesIn(folder), 0);

    platform::ReplacementFile file(target);
    ASSERT_EQ(write(file.Descriptor(), "kept", 4), 4);
    // Commit gives the file the target's name.
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(testsupport::ReadFileOrMissing(target), "kept");
    EXPECT_EQ(EntriesIn(folder), 1);
}

TEST(FileIo, ReadsOnlyRegularFilesWithinTheirBound)
{
    const std::string fifo = testsupport::SandboxPath("pipe.cob");
    // A FIFO would block a read, and /dev/zero reached through a link never ends; both are refused
    // as not regular.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = testsupport::SandboxPath("zero.cob");
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    const std::string big = testsupport::WriteSandboxFile("big.spr", "12345");

    struct Case {
        std::string path;
        std::uint64_t bound;
        std::string error;
    };
    const Case cases[] = {
        {fifo, platform::kMaxDocumentFileSize, "Not a regular file"},
        {device, platform::kMaxDocumentFileSize, "Not a regular file"},
        {big, 4, "File too large"},
    };
    // The output string must stay "kept" whenever a read fails.
    for (const auto& c : cases) {
        std::string bytes = "kept", error;
        EXPECT_FALSE(platform::ReadWholeFile(c.path, bytes, &error, c.bound)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(bytes, "kept");
    }
    std::string bytes;
    // The bound is inclusive: a file of exactly 5 bytes passes a bound of 5 and fails a bound of
    // 4.
    EXPECT_TRUE(platform::ReadWholeFile(big, bytes, nullptr, 5));
}

TEST(FileIo, PlainFileNames)
{
    struct Case {
        std::string name;
        bool plain;
    };
    // A plain name is a single, non-empty component other than "." and "..". It has no '/', '\\'
    // or ':', no NUL, and no control characters such as newline or DEL. Leading dots and bytes
    // above 0x7F are allowed.
    const Case cases[] = {
        {"bird.cob", true},       {"My Sound.wav", true},  {"..hidden", true},  {"caf\xE9.spr", true},
        {"", false},              {".", false},            {"..", false},       {"a/b", false},
        {"..\\win.ini", false},   {"C:x", false},          {"/etc/passwd", false},
        {std::string("a\0b", 3), false}, {"line\nbreak", false}, {"del\x7F", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

} // namespace
