#include "platform/file_io.h"
#include "test_sandbox.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

TEST(FileIo, WritesAndReadsBackEveryByte)
{
    const std::string path = testsupport::SandboxPath("data.bin");
    const std::string bytes("\0\x01\xFFzz\r\n", 7);
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    std::string back;
    ASSERT_TRUE(platform::ReadWholeFile(path, back));
    EXPECT_EQ(back, bytes);
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SandboxFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".drovane-save"), std::string::npos)
            << "a temporary file was left: " << entry.path();
}

// A file-size limit makes the write fail part-way, as a full disk would.
TEST(FileIo, FailedWriteLeavesTheOldFileWhole)
{
    const std::string path = testsupport::SandboxPath("doc.cob");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool written = platform::WriteFileAtomically(path, "new contents, longer than the limit", &error);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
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
    EXPECT_EQ(error, "No such file or directory");
}

TEST(FileIo, ReadingMissingFileOrFolderFails)
{
    std::string bytes = "kept", error;
    EXPECT_FALSE(platform::ReadWholeFile(testsupport::SandboxPath("missing"), bytes, &error));
    EXPECT_EQ(bytes, "kept");
    EXPECT_FALSE(platform::ReadWholeFile(testsupport::SandboxFolder(), bytes, &error));
}

TEST(FileIo, KeepsThePermissionsOfTheFileItReplaces)
{
    const std::string path = testsupport::SandboxPath("installer");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "1"));
    chmod(path.c_str(), 0755);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "2"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(FileIo, PlainFileNames)
{
    struct Case {
        std::string name;
        bool plain;
    };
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
