// A save that writes into the file itself keeps the file's old bytes whole
// until the new ones are: cut short at any point, the old bytes are either
// still the file's or in the copy that a later open finds.
#include "platform/file_io.h"
#include "platform/in_place_write.h"
#include "child_process.h"
#include "killed_save.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::InPlaceStep;

constexpr std::uint64_t kPiece = 256 * 1024; // the write's own pieces

// A file with a second name, so that a save writes into it.
struct LinkedFile {
    std::string path = testsupport::SandboxPath("fish.cob");
    std::string other = testsupport::SandboxPath("other name.cob");
    explicit LinkedFile(const std::string& bytes)
    {
        ::unlink(path.c_str());
        ::unlink(other.c_str());
        testsupport::WriteSandboxFile("fish.cob", bytes);
        EXPECT_EQ(::link(path.c_str(), other.c_str()), 0);
    }
};

std::string Bytes(std::uint64_t size, char c)
{
    return std::string(static_cast<std::size_t>(size), c);
}

// Where the old bytes are whole: in the file, or in a copy kept of it.
std::string WhereWhole(const std::string& path, const std::string& old)
{
    if (testsupport::ReadFileOrMissing(path) == old)
        return "the file";
    for (const std::string& copy : platform::KeptCopiesOf(path))
        if (testsupport::ReadFileOrMissing(copy) == old)
            return "a kept copy";
    return "nowhere";
}

struct KillPoint {
    const char* name;
    InPlaceStep step;
    std::uint64_t bytesDone;
};

TEST(InPlaceWrite, AKilledSaveLeavesTheOldBytesWholeUnderEveryNameAtEveryPoint)
{
    const std::string old = Bytes(3 * kPiece + 1000, 'o');
    const KillPoint points[] = {
        {"while the old bytes are copied aside", InPlaceStep::KeepingOldBytes, kPiece},
        {"once they are copied, not yet flushed", InPlaceStep::KeepingOldBytes, old.size()},
        {"before the first new byte", InPlaceStep::WritingNewBytes, 0},
        {"one piece of new bytes in", InPlaceStep::WritingNewBytes, kPiece},
        {"two pieces of new bytes in", InPlaceStep::WritingNewBytes, 2 * kPiece},
        {"once the new bytes are whole", InPlaceStep::Written, 0},
    };
    for (const std::uint64_t newSize : {4 * kPiece + 7, 2 * kPiece + 3}) {
        const std::string fresh = Bytes(newSize, 'n');
        for (KillPoint point : points) {
            if (point.step == InPlaceStep::Written)
                point.bytesDone = newSize;
            SCOPED_TRACE(std::string(point.name) + ", " + std::to_string(newSize) + " new bytes");
            const LinkedFile file(old);
            EXPECT_TRUE(testsupport::KillSaveInPlaceAt(file.path, fresh, point.step, point.bytesDone));
            EXPECT_NE(WhereWhole(file.path, old), "nowhere");
            EXPECT_NE(WhereWhole(file.other, old), "nowhere");
            for (const std::string& copy : platform::KeptCopiesOf(file.path)) {
                EXPECT_TRUE(testsupport::ReadFileOrMissing(copy) == old) << "a copy that is found is whole";
                ::unlink(copy.c_str());
            }
        }
    }
}

TEST(InPlaceWrite, ACopyGoesBesideTheFileAndIsGoneOnceTheSaveIsWhole)
{
    const std::string old = Bytes(kPiece + 5, 'o');
    const LinkedFile file(old);
    ASSERT_TRUE(testsupport::KillSaveInPlaceAt(file.path, "new", InPlaceStep::WritingNewBytes, 0));
    const std::vector<std::string> kept = platform::KeptCopiesOf(file.path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(platform::ParentFolder(kept[0]), testsupport::SandboxFolder());
    EXPECT_EQ(platform::KeptCopiesOf(file.other), kept) << "every name of the file finds it";
    struct stat info {};
    ASSERT_EQ(::stat(kept[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user reads the old bytes";

    ASSERT_TRUE(platform::WriteFileAtomically(file.path, "whole", nullptr, platform::AtSymbolicLink::WriteThrough));
    EXPECT_EQ(platform::KeptCopiesOf(file.path), kept) << "an earlier save's copy stays until the user removes it";
    ::unlink(kept[0].c_str());
    ASSERT_TRUE(platform::WriteFileAtomically(file.path, "again", nullptr, platform::AtSymbolicLink::WriteThrough));
    EXPECT_TRUE(platform::KeptCopiesOf(file.path).empty());
    for (const std::string& name : testsupport::NamesInFolder(testsupport::SandboxFolder()))
        EXPECT_NE(name.front(), '.') << name << " is left beside the file";
}

// A write that the system stops part-way (here the file size limit, set once
// the old bytes are kept) puts them back and says why.
TEST(InPlaceWrite, AWriteThatFailsPartWayPutsTheOldBytesBack)
{
    const std::string old = Bytes(kPiece + 11, 'o');
    const LinkedFile file(old);
    const std::string failure = testsupport::FailureInChild([&file]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        platform::SetInPlaceWriteObserver([](InPlaceStep step, std::uint64_t) {
            const rlimit limit{2 * kPiece, RLIM_INFINITY};
            if (step == InPlaceStep::WritingNewBytes)
                ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        std::string error;
        if (platform::WriteFileAtomically(file.path, Bytes(3 * kPiece, 'n'), &error,
                                          platform::AtSymbolicLink::WriteThrough))
            return "a save past the size limit went through";
        if (error != platform::SystemErrorText(EFBIG))
            return "the save failed with \"" + error + "\", not the system's reason";
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(testsupport::ReadFileOrMissing(file.path), old);
    EXPECT_TRUE(platform::KeptCopiesOf(file.path).empty());
}

// The saves folder is made for the user alone, and one found there that is
// a link or that others may write into is not taken.
TEST(InPlaceWrite, TheSavesFolderIsTheUsersAlone)
{
    const std::string saves = testsupport::SandboxPath("state/Drovane/saves");
    std::string error;
    const std::optional<std::string> made = platform::UserSavesFolder(true, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(*made, saves);
    struct stat info {};
    ASSERT_EQ(::lstat(saves.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_EQ(::chmod(saves.c_str(), 0777), 0);
    EXPECT_FALSE(platform::UserSavesFolder(true, &error)) << "others may write into " << saves;
    EXPECT_NE(error.find(saves), std::string::npos) << error;
    ASSERT_EQ(::rmdir(saves.c_str()), 0);
    const std::string elsewhere = testsupport::MakeSandboxFolder("elsewhere");
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0700), 0);
    std::filesystem::create_directory_symlink(elsewhere, saves);
    EXPECT_FALSE(platform::UserSavesFolder(true, &error)) << saves << " is a link";
    EXPECT_TRUE(platform::UserSavesFolder(false)) << "where copies are looked for is still said";
}

} // namespace
