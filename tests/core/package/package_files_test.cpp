/*
 * Checks packages saved to and loaded from disk. A plain package file holds the package bytes; a
 * self-extracting one holds a stub, the same package bytes and the stub's length in four bytes,
 * and it is made executable. A failed save leaves an existing file as it was. OpenPackageFile
 * gives a listing of names and flags plus a PackageOnDisk that reads each file whole, or streams
 * it in pieces through FileBuffers, from the file it opened. OpenedPackage checks every file of a
 * self-extracting package, and SaveStreamedPackage builds packages from source files on disk.
 */
#include "core/package/package_files.h"
#include "core/package/package_writer.h"

#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

using namespace package;

namespace {

// One compressible 5000-byte file and one 4-byte file, with FlagCompressed set so saving goes
// through zlib.
Package Sample()
{
    Package package;
    package.Magic = "PKG01";
    package.Flags = FlagCompressed;
    package.Title = "Fish";
    package.Files = {{"fish.cob", std::string(5000, 'f')}, {"fish.wav", "RIFF"}};
    return package;
}

// EXPECT rather than ASSERT records a failed read and still returns, leaving bytes empty.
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
    // The stub's length, 4 for "STUB", follows the package bytes as a little-endian 32-bit value.
    EXPECT_EQ(Contents(exe), "STUB" + plainBytes + std::string("\x04\0\0\0", 4));

    // stat reads the mode bits; the owner-execute bit must be set on the self-extracting file.
    struct stat info {};
    ASSERT_EQ(::stat(exe.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);

    Package fromPlain, fromExe;
    ASSERT_TRUE(LoadPackageFile(plain, LinkedZlib(), fromPlain));
    ASSERT_TRUE(LoadSelfExtractingPackage(exe, LinkedZlib(), fromExe));
    // Both loads must give the same title and file data.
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
    // An existing file is written first, so a failed save can be seen to leave it unchanged.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old package"));
    ZlibApi failing = LinkedZlib();
    // A lambda that returns -4 for every call makes compression fail, and the save must report
    // CompressionFailed.
    failing.compress2 = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) { return -4; };
    EXPECT_EQ(SavePackageFile(path, Sample(), failing).status, PackageWriteStatus::CompressionFailed);
    EXPECT_EQ(Contents(path), "old package");

    // A save into a folder that does not exist reports CannotWrite with a filled problem.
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
    // Bytes with no magic at their start are NotAPackage when read as a plain package.
    EXPECT_EQ(LoadPackageFile(other, LinkedZlib(), read).status, PackageReadStatus::NotAPackage);
    // Its last four bytes point far past its end.
    EXPECT_EQ(LoadSelfExtractingPackage(other, LinkedZlib(), read).status, PackageReadStatus::Damaged);
}

namespace {

// Sizes that shrink and grow again, so one set of buffers used for file after
// file must never show what an earlier file left in them.
Package ManyFiles(std::uint8_t flags)
{
    // Starts from Sample for its magic and title, then replaces the files.
    Package package = Sample();
    package.Flags = flags;
    package.Files.clear();
    for (int i = 0; i < 40; ++i) {
        // Lengths follow (i * 7919) % 9000: i = 1 gives 7919, i = 2 gives 6838, and i = 3, which
        // would give 5757, is forced to 0 for an empty file. The bytes also depend on i, so
        // leftovers from an earlier, larger file would not match.
        const std::size_t length = i == 3 ? 0 : static_cast<std::size_t>((i * 7919) % 9000);
        std::string data(length, '\0');
        for (std::size_t b = 0; b < length; ++b)
            data[b] = static_cast<char>((b * (i + 3)) >> (i % 5));
        package.Files.push_back({"file" + std::to_string(i) + ".cob", data});
    }
    return package;
}

} // namespace

TEST(PackageFiles, AnOpenedPackageReadsEachFileFromTheFileItOpened)
{
    struct Case {
        const char* kind;
        std::uint8_t flags;
        bool selfExtracting;
    };
    // Three layouts: compressed plain, stored plain, and compressed self-extracting with
    // FlagCreatures2.
    for (const Case& c : {Case{"compressed", FlagCompressed, false}, Case{"stored", 0, false},
                          Case{"self-extracting", FlagCompressed | FlagCreatures2, true}}) {
        SCOPED_TRACE(c.kind);
        const Package package = ManyFiles(c.flags);
        const std::string path = testsupport::SandboxPath(c.selfExtracting ? "many.exe" : "many.pkg");
        ASSERT_TRUE(c.selfExtracting ? SaveSelfExtractingPackage(path, package, "STUB", LinkedZlib())
                                     : SavePackageFile(path, package, LinkedZlib()));
        Package listing;
        std::unique_ptr<PackageOnDisk> opened;
        // OpenPackageFile fills listing with names and flags and hands back the open package
        // through opened.
        ASSERT_TRUE(OpenPackageFile(path, c.selfExtracting, LinkedZlib(), listing, opened));
        EXPECT_EQ(listing.Title, "Fish");
        EXPECT_EQ(listing.Flags, c.flags);
        ASSERT_EQ(listing.FileCount(), package.FileCount());

        // Another package takes the name; the opened one is still read.
        ASSERT_TRUE(SavePackageFile(path, Sample(), LinkedZlib()));
        for (std::size_t i = 0; i < package.Files.size(); ++i) {
            EXPECT_EQ(listing.Files[i].Name, package.Files[i].Name);
            // The listing carries names only; each file's data comes from ReadFile.
            EXPECT_TRUE(listing.Files[i].Data.empty());
            std::string data;
            ASSERT_TRUE(opened->ReadFile(i, LinkedZlib(), data));
            // The data must match the forty-file package that was opened, not the two-file Sample
            // now at the path.
            EXPECT_TRUE(data == package.Files[i].Data) << package.Files[i].Name;
        }
    }
}

// A file of several pieces comes out of an opened package a piece at a time,
// compressed or stored as it is.
TEST(PackageFiles, AnOpenedPackageGivesAFileInPieces)
{
    // 3 * kPieceSize + 17 bytes span four pieces, the last 17 bytes long; the multiply-and-shift
    // fills it with varied bytes.
    std::string large(3 * kPieceSize + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Stored (flags 0) and compressed layouts must stream alike.
    for (const std::uint8_t flags : {std::uint8_t{0}, FlagCompressed}) {
        Package package;
        package.Flags = flags;
        package.Files = {{"large.s16", large}, {"empty.txt", ""}};
        const std::string path = testsupport::SandboxPath("large.pkg");
        ASSERT_TRUE(SavePackageFile(path, package, LinkedZlib()));
        Package listing;
        std::unique_ptr<PackageOnDisk> opened;
        ASSERT_TRUE(OpenPackageFile(path, false, LinkedZlib(), listing, opened));
        for (std::size_t i = 0; i < package.Files.size(); ++i) {
            FileBuffers buffers;
            std::string joined;
            std::size_t largest = 0;
            // The sink appends each piece and tracks the largest one; returning true asks for the
            // next.
            ASSERT_TRUE(opened->StreamFile(i, LinkedZlib(), buffers, [&](std::string_view piece) {
                joined.append(piece);
                largest = std::max(largest, piece.size());
                return true;
            }));
            EXPECT_TRUE(joined == package.Files[i].Data) << i;
            // No piece may be longer than kPieceSize, and the empty file passes with no bytes
            // joined.
            EXPECT_LE(largest, kPieceSize);
            // The two buffers together stay within two pieces plus 64 bytes, well below the 3 *
            // kPieceSize + 17 bytes of the file.
            EXPECT_LE(buffers.data.capacity() + buffers.spare.capacity(), 2 * kPieceSize + 64) << "nothing kept whole";
        }
        FileBuffers buffers;
        // A sink that returns false stops the stream, and the result reports SinkRefused.
        EXPECT_EQ(opened->StreamFile(0, LinkedZlib(), buffers, [](std::string_view) { return false; }).status,
                  PackageReadStatus::SinkRefused);
    }
}

// Files are checked on every core; the one reported is the first damaged one
// in the package's order, as reading them one after another would find, and
// an opening that meets it fails.
TEST(PackageFiles, CheckingEveryFileReportsTheFirstDamagedOneInOrder)
{
    // Builds the bytes in memory, then uses the views from ReadPackageListing to find where each
    // file's data lies in them.
    const Package package = ManyFiles(FlagCompressed);
    std::string bytes;
    ASSERT_TRUE(WritePackage(package, LinkedZlib(), bytes));
    Package listing;
    std::vector<StoredData> stored;
    ASSERT_TRUE(ReadPackageListing(bytes, listing, stored));
    // Damaging file 30 before file 5 shows the report follows the package's order, not the order
    // of damage.
    for (const std::size_t damaged : {30u, 5u}) {
        // Each StoredData's Bytes points into bytes, so the pointer difference is that file's
        // offset; zeroing its first byte breaks the stream.
        const auto offset = static_cast<std::size_t>(stored[damaged].Bytes.data() - bytes.data());
        bytes[offset] = '\0'; // no zlib header
    }
    const std::string plain = testsupport::SandboxPath("damaged.pkg");
    const std::string exe = testsupport::SandboxPath("damaged.exe");
    ASSERT_TRUE(platform::WriteFileAtomically(plain, bytes));
    // The self-extracting copy puts "STUB" in front and its length, 4, at the end.
    ASSERT_TRUE(platform::WriteFileAtomically(exe, "STUB" + bytes + std::string("\x04\0\0\0", 4)));

    std::unique_ptr<PackageOnDisk> opened;
    OpenedPackage selfExtracting;
    ASSERT_TRUE(selfExtracting.OpenSelfExtracting(exe));
    // The plain file is opened and the self-extracting one checked; both must name index 5, shown
    // as file 6 because problem texts count from 1.
    for (const auto& result : {OpenPackageFile(plain, false, LinkedZlib(), listing, opened),
                               selfExtracting.CheckEveryFile(LinkedZlib())}) {
        EXPECT_EQ(result.status, PackageReadStatus::DecompressionFailed);
        EXPECT_EQ(result.zlibResult, -3);
        EXPECT_EQ(result.problem, "the data of file 6 (\"file5.cob\") cannot be decompressed (zlib error -3)");
    }
    // A failed opening hands back no PackageOnDisk.
    EXPECT_EQ(opened, nullptr);
}

// Every kind of package the builder writes (plain or self-extracting, stored
// or compressed) reads back whole as each reader takes it: opened whole,
// opened and read a file at a time for Extract, and as the installer checks
// and takes out its files. Each compressed stream ends exactly at its stored
// length, empty files and files of many pieces included.
TEST(PackageFiles, EveryKindOfBuiltPackageReadsBackWhole)
{
    // 2 * kPieceSize + 5 bytes make a file of three pieces, so the sources hold a small, an empty,
    // a many-piece and a compressible file.
    std::string large(2 * kPieceSize + 5, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 11);
    const std::vector<PackageFile> files = {
        {"fish.cob", "cob bytes"}, {"empty.rcb", ""}, {"fish.s16", large}, {"a.wav", std::string(5000, 'w')}};
    std::vector<PackageSource> sources;
    for (const PackageFile& file : files) {
        const std::string path = testsupport::SandboxPath("sources/" + file.Name);
        // Creating the folder on every pass does not fail, since create_directories returns
        // normally when it already exists.
        std::filesystem::create_directories(testsupport::SandboxPath("sources"));
        ASSERT_TRUE(platform::WriteFileAtomically(path, file.Data));
        // Each source gives its packaged name, its path on disk and its size in bytes.
        sources.push_back({file.Name, path, file.Data.size()});
    }
    struct Kind {
        const char* name;
        std::uint8_t flags;
        bool selfExtracting;
    };
    // The four kinds cover plain and self-extracting, each stored and compressed; the
    // self-extracting ones also set FlagCreatures2.
    for (const Kind& kind : {Kind{"plain, stored", 0, false}, Kind{"plain, compressed", FlagCompressed, false},
                             Kind{"self-extracting, stored", FlagCreatures2, true},
                             Kind{"self-extracting, compressed", FlagCompressed | FlagCreatures2, true}}) {
        SCOPED_TRACE(kind.name);
        Package header;
        header.Magic = "PKG01";
        header.Flags = kind.flags;
        header.Title = "Fish";
        const std::string path = testsupport::SandboxPath(kind.selfExtracting ? "built.exe" : "built.pkg");
        // With no stub the streamed save writes a plain package; with one it writes the
        // self-extracting layout.
        const auto stub = kind.selfExtracting ? std::optional<std::string_view>("STUB") : std::nullopt;
        ASSERT_TRUE(SaveStreamedPackage(path, header, sources, stub, LinkedZlib()));

        // Each built file is read three ways: loaded whole, opened and read file by file, and for
        // self-extracting kinds checked through OpenedPackage.
        Package whole;
        ASSERT_TRUE(kind.selfExtracting ? LoadSelfExtractingPackage(path, LinkedZlib(), whole)
                                        : LoadPackageFile(path, LinkedZlib(), whole));
        EXPECT_EQ(whole.Flags, kind.flags);
        ASSERT_EQ(whole.Files.size(), files.size());
        Package listing;
        std::unique_ptr<PackageOnDisk> opened;
        ASSERT_TRUE(OpenPackageFile(path, kind.selfExtracting, LinkedZlib(), listing, opened));
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(whole.Files[i].Name, files[i].Name);
            EXPECT_TRUE(whole.Files[i].Data == files[i].Data) << files[i].Name;
            std::string data;
            ASSERT_TRUE(opened->ReadFile(i, LinkedZlib(), data)) << files[i].Name;
            EXPECT_TRUE(data == files[i].Data) << files[i].Name;
        }
        // OpenSelfExtracting takes the self-extracting layout, so only those kinds reach this
        // check.
        if (kind.selfExtracting) {
            OpenedPackage installed;
            ASSERT_TRUE(installed.OpenSelfExtracting(path));
            EXPECT_TRUE(installed.CheckEveryFile(LinkedZlib()));
        }
    }
}
