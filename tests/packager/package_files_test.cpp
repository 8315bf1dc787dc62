/*
 * Checks the plain and self-extracting package writers and readers against each other on disk. A
 * self-extracting file is the stub's bytes, then exactly the plain package's bytes, then four
 * trailing bytes giving where the package starts, and saving one makes it executable for its
 * owner. A failed save must report a status and leave any earlier file untouched. Loading refuses
 * a missing file, a file that is not a package, and a self-extracting file whose trailer points
 * outside it.
 */
#include "packager/format/package_files.h"

#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace packager;

namespace {

// Two files in a compressed package: one of 5000 repeated bytes, so it compresses well, and one
// short one.
Package Sample()
{
    Package package;
    package.Magic = "PKG01";
    package.Flags = FlagCompressed;
    package.Title = "Fish";
    package.Files = {{"fish.cob", std::string(5000, 'f')}, {"fish.wav", "RIFF"}};
    return package;
}

std::string Contents(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    return bytes;
}

} // namespace

TEST(PackageFiles, PlainAndSelfExtractingCarryTheSamePackageBytes)
{
    const std::string plain = testsupport::SandboxPath("Fish.pkg");
    const std::string exe = testsupport::SandboxPath("Fish.exe");
    ASSERT_TRUE(SavePackageFile(plain, Sample(), LinkedZlib()));
    ASSERT_TRUE(SaveSelfExtractingPackage(exe, Sample(), "STUB", LinkedZlib()));
    const std::string plainBytes = Contents(plain);
    // The trailer is the package's offset as four little-endian bytes: 4 here, the length of the
    // "STUB" head.
    EXPECT_EQ(Contents(exe), "STUB" + plainBytes + std::string("\x04\0\0\0", 4));

    struct stat info {};
    ASSERT_EQ(::stat(exe.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);

    Package fromPlain, fromExe;
    ASSERT_TRUE(LoadPackageFile(plain, LinkedZlib(), fromPlain));
    ASSERT_TRUE(LoadSelfExtractingPackage(exe, LinkedZlib(), fromExe));
    for (const Package* read : {&fromPlain, &fromExe}) {
        EXPECT_EQ(read->Title, "Fish");
        ASSERT_EQ(read->FileCount(), 2);
        EXPECT_EQ(read->Files[0].Data, Sample().Files[0].Data);
        EXPECT_EQ(read->Files[1].Data, "RIFF");
    }
}

TEST(PackageFiles, FailedSaveLeavesTheOldFileWhole)
{
    const std::string path = testsupport::SandboxPath("Fish.pkg");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old package"));
    ZlibApi failing = LinkedZlib();
    // A captureless lambda replaces zlib's compress2 and reports failure, so the save must stop
    // before it replaces the file written just above.
    failing.compress2 = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) { return -4; };
    EXPECT_EQ(SavePackageFile(path, Sample(), failing).status, PackageWriteStatus::CompressionFailed);
    EXPECT_EQ(Contents(path), "old package");

    // A folder that does not exist cannot be written into, and the result then carries a problem
    // text as well as its status.
    const auto result = SavePackageFile(testsupport::SandboxPath("missing/Fish.pkg"), Sample(), LinkedZlib());
    EXPECT_EQ(result.status, PackageWriteStatus::CannotWrite);
    EXPECT_FALSE(result.problem.empty());
}

TEST(PackageFiles, LoadingAMissingFileOrAnotherFileFails)
{
    Package read;
    EXPECT_EQ(LoadPackageFile(testsupport::SandboxPath("missing.pkg"), LinkedZlib(), read).status,
              PackageReadStatus::CannotOpen);
    const std::string other = testsupport::SandboxPath("other.pkg");
    ASSERT_TRUE(platform::WriteFileAtomically(other, "not a package at all"));
    EXPECT_EQ(LoadPackageFile(other, LinkedZlib(), read).status, PackageReadStatus::NotAPackage);
    // Its last four bytes point far past its end.
    EXPECT_EQ(LoadSelfExtractingPackage(other, LinkedZlib(), read).status, PackageReadStatus::Damaged);
}
