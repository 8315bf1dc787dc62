/*
 * Checks the byte layout of a package and the reader's refusals. As the exact-bytes test spells
 * out, a package is the magic "PKG01", a flags byte, a title length byte and title, a 16-bit file
 * count, then for each file a 16-bit name length, the name and a 32-bit size, all little-endian.
 * With the compressed bit in the flags, each non-empty file also carries a 32-bit stored length
 * and one zlib stream. Reading checks each field against the bytes left, limits on names and total
 * size, and that streams fill their stored lengths exactly, leaving the output Package untouched
 * on any refusal.
 */
#include "core/package/compression.h"
#include "core/package/package_file_kind.h"
#include "core/package/package_files.h"
#include "core/package/package_reader.h"
#include "core/package/package_writer.h"
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>

using namespace package;

namespace {

// Every test uses the linked zlib unless it swaps in a failing function.
const ZlibApi& Zlib() { return LinkedZlib(); }

// Turns small ints into bytes so lengths and counts can be spelled out by hand in little-endian
// order.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

// Two files, one of them empty, so every layout has both a data record and a zero-size record.
Package SmallPackage(std::uint8_t flags)
{
    Package package;
    package.Magic = "PKG01";
    package.Flags = flags;
    package.Title = "Fish";
    package.Files = {{"a.cob", "ABC"}, {"e.txt", ""}};
    return package;
}

// A failed write is recorded as a test failure, and whatever bytes holds is still returned.
std::string Written(const Package& package)
{
    std::string bytes;
    EXPECT_TRUE(WritePackage(package, Zlib(), bytes));
    return bytes;
}

// ASSERT on the count stops before the loop indexes files that are not there.
void ExpectSame(const Package& expected, const Package& actual)
{
    EXPECT_EQ(actual.Magic, "PKG01");
    EXPECT_EQ(actual.Flags, expected.Flags);
    EXPECT_EQ(actual.Title, expected.Title);
    ASSERT_EQ(actual.FileCount(), expected.FileCount());
    for (int i = 0; i < expected.FileCount(); ++i) {
        EXPECT_EQ(actual.Files[i].Name, expected.Files[i].Name);
        EXPECT_EQ(actual.Files[i].Data, expected.Files[i].Data);
    }
}

} // namespace

TEST(PackageFormat, UncompressedPackageHasExactBytes)
{
    // "PKG01", flags 2 from FlagCreatures2, title length 4 and "Fish", count 2,0, then each
    // record's name length 5,0, name and 4-byte size; with no compressed bit, no stored length
    // follows.
    const std::string expected = std::string("PKG01") + Bytes({2, 4}) + "Fish" + Bytes({2, 0}) +
                                 Bytes({5, 0}) + "a.cob" + Bytes({3, 0, 0, 0}) + "ABC" +
                                 Bytes({5, 0}) + "e.txt" + Bytes({0, 0, 0, 0});
    EXPECT_EQ(Written(SmallPackage(FlagCreatures2)), expected);
}

TEST(PackageFormat, CompressedFileIsOneZlibStreamWithItsStoredLength)
{
    Package package = SmallPackage(FlagCompressed);
    package.Files[0].Data = "0123456789";
    const std::string bytes = Written(package);

    // magic, flags, title, count, then the first record's name and size.
    const std::size_t recordStart = 5 + 1 + 1 + 4 + 2;
    // recordStart is 5 + 1 + 1 + 4 + 2 = 13, so the size of "a.cob" sits at 13 + 2 + 5 = 20 and
    // its stored length at 24.
    const std::size_t sizeAt = recordStart + 2 + 5;
    EXPECT_EQ(bytes.substr(sizeAt, 4), Bytes({10, 0, 0, 0}));
    // Only the low byte of the stored length is read, which the test relies on the stream of
    // "0123456789" keeping under 256.
    const auto stored = static_cast<unsigned char>(bytes[sizeAt + 4]);
    const std::string stream = bytes.substr(sizeAt + 8, stored);
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78u);
    EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0xDAu) << "level 9 header";

    // zlib's own uncompress must unpack the stream, so it is a plain zlib stream.
    std::string unpacked(10, '\0');
    uLongf length = unpacked.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &length,
                         reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
              Z_OK);
    EXPECT_EQ(unpacked, "0123456789");

    // The empty file's record is its name and a size of 0, with no stored length.
    const std::string emptyRecord = Bytes({5, 0}) + "e.txt" + Bytes({0, 0, 0, 0});
    EXPECT_EQ(bytes.substr(bytes.size() - emptyRecord.size()), emptyRecord);
    // The sizes add up exactly: no padding between records or after the last one.
    EXPECT_EQ(bytes.size(), sizeAt + 8 + stored + emptyRecord.size());
}

TEST(PackageFormat, RoundTripsWithAndWithoutCompression)
{
    // Flags 0xFC and 0xFF set bits beyond the two named ones and must still read back unchanged;
    // the 70004-byte file is larger than 16 bits can count.
    for (std::uint8_t flags : {0, 1, 2, 3, 0xFC, 0xFF}) {
        Package package = SmallPackage(flags);
        package.Files.push_back({"big.spr", std::string(70000, 'x') + "tail"});
        Package read;
        ASSERT_TRUE(ReadPackage(Written(package), Zlib(), read)) << int(flags);
        ExpectSame(package, read);
    }
}

TEST(PackageFormat, TitleLengthsAtTheEdgesOfItsByte)
{
    // 0 and 255 are the smallest and largest lengths one byte holds.
    for (std::size_t length : {0u, 255u}) {
        Package package = SmallPackage(0);
        package.Title.assign(length, 'T');
        const std::string bytes = Written(package);
        // The title length byte sits at offset 6, after five magic bytes and the flags byte.
        EXPECT_EQ(static_cast<unsigned char>(bytes[6]), length);
        Package read;
        ASSERT_TRUE(ReadPackage(bytes, Zlib(), read));
        EXPECT_EQ(read.Title, package.Title);
    }
}

// Each value is one past its field: a 256-character title for a length byte, and a 32768-byte name
// or 32768 files for the 16-bit fields, which the damage cases read as signed.
TEST(PackageFormat, WriterRefusesValuesThatDoNotFitTheirFields)
{
    Package longTitle = SmallPackage(0);
    longTitle.Title.assign(256, 'T');
    Package longName = SmallPackage(0);
    longName.Files[0].Name.assign(32768, 'n');
    Package tooMany = SmallPackage(0);
    tooMany.Files.resize(32768);
    for (const Package* package : {&longTitle, &longName, &tooMany}) {
        // "keep" shows a refused write leaves the output string as it found it.
        std::string bytes = "keep";
        const auto result = WritePackage(*package, Zlib(), bytes);
        EXPECT_EQ(result.status, PackageWriteStatus::DoesNotFit);
        EXPECT_FALSE(result.problem.empty());
        EXPECT_EQ(bytes, "keep");
    }
}

TEST(PackageFormat, CompressionFailureIsReportedWithZlibsCode)
{
    ZlibApi failing = Zlib();
    // The failing compress2 returns -2, which the result must carry back unchanged in zlibResult.
    failing.compress2 = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) { return -2; };
    std::string bytes;
    const auto result = WritePackage(SmallPackage(FlagCompressed), failing, bytes);
    EXPECT_EQ(result.status, PackageWriteStatus::CompressionFailed);
    EXPECT_EQ(result.zlibResult, -2);
    EXPECT_TRUE(bytes.empty());
}

TEST(PackageFormat, CompressionCapacityIsATenthMoreAndTwelve)
{
    // The capacity is n + n / 10 + 12 in integer division: 1 gives 1 + 0 + 12 = 13, 10 gives 10 +
    // 1 + 12 = 23, and 1000 gives 1000 + 100 + 12 = 1112.
    EXPECT_EQ(CompressionCapacity(1), 13u);
    EXPECT_EQ(CompressionCapacity(10), 23u);
    EXPECT_EQ(CompressionCapacity(1000), 1112u);
}

TEST(PackageFormat, MagicIsComparedByteForByte)
{
    std::string bytes = Written(SmallPackage(0));
    // Only the case of the magic changes, yet the read fails and read keeps SmallPackage(3)'s
    // fields.
    bytes.replace(0, 5, "pkg01");
    Package read = SmallPackage(3);
    EXPECT_EQ(ReadPackage(bytes, Zlib(), read).status, PackageReadStatus::NotAPackage);
    ExpectSame(SmallPackage(3), read);
}

TEST(PackageFormat, FileCountZeroReadsAsNoFiles)
{
    Package read = SmallPackage(0);
    // After the magic come flags 1, a title length of 0 and a count of 0,0; the read replaces
    // every field of the earlier package.
    ASSERT_TRUE(ReadPackage(std::string("PKG01") + Bytes({1, 0, 0, 0}), Zlib(), read));
    EXPECT_EQ(read.FileCount(), 0);
    EXPECT_EQ(read.Title, "");
    EXPECT_EQ(read.Flags, 1);
}

TEST(PackageFormat, EveryTruncationIsRefusedAndLeavesThePackageAlone)
{
    for (std::uint8_t flags : {0, 1}) {
        Package package = SmallPackage(flags);
        package.Files[1].Data = "some text";
        const std::string bytes = Written(package);
        // Every prefix shorter than the whole package, from zero bytes up, must fail and leave
        // read holding SmallPackage(2).
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            Package read = SmallPackage(2);
            const auto result = ReadPackage(std::string_view(bytes).substr(0, length), Zlib(), read);
            EXPECT_FALSE(result) << "cut at " << length;
            EXPECT_NE(result.status, PackageReadStatus::Ok);
            ExpectSame(SmallPackage(2), read);
        }
    }
}

TEST(PackageFormat, DamagedFieldsAreRefused)
{
    // head has flags 0, so records hold only name length, name, size and data; compressedHead has
    // flags 1, so each record also holds a stored length before its stream.
    const std::string head = std::string("PKG01") + Bytes({0, 0});
    const std::string compressedHead = std::string("PKG01") + Bytes({1, 0});
    struct Case {
        const char* what;
        std::string bytes;
        PackageReadStatus status;
    };
    // A genuine stream of "0123456789", so cases can pair it with wrong sizes and lengths.
    const std::string stream = [] {
        std::string out;
        CompressData(LinkedZlib(), "0123456789", out);
        return out;
    }();
    // Only the low byte is set, relying on the stream being shorter than 256 bytes.
    const auto storedLength = Bytes({static_cast<int>(stream.size()), 0, 0, 0});
    // Each case breaks one field: 0xFFFF counts and 0xFFFE name lengths read as negative 16-bit
    // values, 0xFFFFFFFF as a negative 32-bit one, and other lengths run past the bytes there are.
    // Against the ten bytes the stream gives, a stated size of 11 is Damaged while 9 reports
    // DecompressionFailed.
    const Case cases[] = {
        {"negative file count", head + Bytes({0xFF, 0xFF}), PackageReadStatus::Damaged},
        {"more files than bytes", head + Bytes({0xFF, 0x7F}) + std::string(60, '\0'), PackageReadStatus::Damaged},
        {"negative name length", head + Bytes({1, 0, 0xFE, 0xFF, 0, 0, 0, 0}), PackageReadStatus::Damaged},
        {"name past the end", head + Bytes({1, 0, 9, 0}) + "ab" + Bytes({0, 0, 0, 0}), PackageReadStatus::Damaged},
        {"negative size", head + Bytes({1, 0, 1, 0}) + "a" + Bytes({0xFF, 0xFF, 0xFF, 0xFF}), PackageReadStatus::Damaged},
        {"size past the end", head + Bytes({1, 0, 1, 0}) + "a" + Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + "xyz",
         PackageReadStatus::Damaged},
        {"negative stored length", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         PackageReadStatus::Damaged},
        {"stored data past the end", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({10, 0, 0, 0, 50, 0, 0, 0}) + stream,
         PackageReadStatus::Damaged},
        {"size no stream could give", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({0, 0, 0, 0x70, 2, 0, 0, 0}) + "xy",
         PackageReadStatus::Damaged},
        {"corrupt stream", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({10, 0, 0, 0, 4, 0, 0, 0}) + "junk",
         PackageReadStatus::DecompressionFailed},
        {"stream shorter than its size", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({11, 0, 0, 0}) + storedLength + stream,
         PackageReadStatus::Damaged},
        {"stream longer than its size", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({9, 0, 0, 0}) + storedLength + stream,
         PackageReadStatus::DecompressionFailed},
        {"bytes after the stream", compressedHead + Bytes({1, 0, 1, 0}) + "a" + Bytes({10, 0, 0, 0}) +
             Bytes({static_cast<int>(stream.size()) + 3, 0, 0, 0}) + stream + "xyz",
         PackageReadStatus::Damaged},

        // The files fill the package exactly: a count that leaves a file out, or bytes between the last file
        // and the end, are damage.
        {"a byte after the last file", head + Bytes({1, 0, 1, 0}) + "a" + Bytes({1, 0, 0, 0}) + "A" + "x",
         PackageReadStatus::Damaged},
        {"a file the count leaves out", head + Bytes({1, 0, 1, 0}) + "a" + Bytes({0, 0, 0, 0, 1, 0}) + "b" + Bytes({0, 0, 0, 0}),
         PackageReadStatus::Damaged},
        {"bytes after no files", head + Bytes({0, 0}) + "xyz", PackageReadStatus::Damaged},
    };
    for (const auto& c : cases) {
        Package read = SmallPackage(0);
        // Each case must give its status, a non-empty problem, and leave read as SmallPackage(0).
        const auto result = ReadPackage(c.bytes, Zlib(), read);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_FALSE(result.problem.empty()) << c.what;
        ExpectSame(SmallPackage(0), read);

        // Opened from a file, read in runs and inflated in pieces: the same refusal.
        const std::string path = testsupport::SandboxPath("damaged.pkg");
        ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes));
        Package listing;
        std::unique_ptr<PackageOnDisk> opened;
        const auto fromFile = OpenPackageFile(path, false, Zlib(), listing, opened);
        // The file reader must refuse with the same status, zlib code and problem text as the
        // in-memory reader, and hand back no opened package.
        EXPECT_EQ(fromFile.status, result.status) << c.what;
        EXPECT_EQ(fromFile.zlibResult, result.zlibResult) << c.what;
        EXPECT_EQ(fromFile.problem, result.problem) << c.what;
        EXPECT_EQ(opened, nullptr) << c.what;
    }
}

// Names can take no more than a listing's budget, however many files there are.
TEST(PackageFormat, NamesBeyondTheListingsBudgetAreRefused)
{
    // 32767 is the longest name a signed 16-bit length allows; count is one more than the number
    // of such names the budget holds.
    const std::size_t nameLength = 32767;
    const std::size_t count = kMaxNameBytesInListing / nameLength + 1;
    // After the magic come flags 0, title length 0, and the count split into its low and high
    // bytes.
    std::string bytes = std::string("PKG01") + Bytes({0, 0, static_cast<int>(count & 0xFF), static_cast<int>(count >> 8)});
    // Each record is 2 + 32767 + 4 bytes, nameLength + 6, with a size of 0 and no data.
    const std::string record = Bytes({0xFF, 0x7F}) + std::string(nameLength, 'a') + Bytes({0, 0, 0, 0});
    for (std::size_t i = 0; i < count; ++i)
        bytes += record;
    Package listing;
    std::vector<StoredData> stored;
    const auto result = ReadPackageListing(bytes, listing, stored);
    EXPECT_EQ(result.status, PackageReadStatus::TooLarge);
    // The refusal leaves no files in the listing.
    EXPECT_TRUE(listing.Files.empty());
    // Dropping two records and writing count - 2 into the count bytes at offsets 7 and 8 brings
    // the names back within the budget.
    bytes.resize(bytes.size() - 2 * (nameLength + 6));
    bytes[7] = static_cast<char>((count - 2) & 0xFF);
    bytes[8] = static_cast<char>((count - 2) >> 8);
    EXPECT_TRUE(ReadPackageListing(bytes, listing, stored)) << "names just within the budget";
}

// zlib stops at the end of its stream; a stored length that counts bytes after
// it is damage, named with the file, whether read whole or in pieces.
TEST(PackageFormat, BytesAfterACompressedStreamAreNamed)
{
    std::string stream;
    ASSERT_EQ(CompressData(Zlib(), "0123456789", stream), Z_OK);
    // After the magic: flags 1, title length 0, count 1, name length 5; the stored length counts
    // the stream plus the three bytes of "xyz".
    const std::string bytes = std::string("PKG01") + Bytes({1, 0, 1, 0, 5, 0}) + "a.cob" + Bytes({10, 0, 0, 0}) +
                              Bytes({static_cast<int>(stream.size()) + 3, 0, 0, 0}) + stream + "xyz";
    // Problem texts number files from 1, so the only file is "file 1".
    const std::string problem = "3 bytes follow the compressed data of file 1 (\"a.cob\")";
    Package read;
    EXPECT_EQ(ReadPackage(bytes, Zlib(), read).problem, problem);
    const std::string path = testsupport::SandboxPath("trailing.pkg");
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    std::unique_ptr<PackageOnDisk> opened;
    // Opening the file checks its streams and fails with the same problem.
    EXPECT_EQ(OpenPackageFile(path, false, Zlib(), read, opened).problem, problem);
    // OpenPackageListing accepts these bytes, and the same problem then comes from ReadFile for
    // that file.
    ASSERT_TRUE(OpenPackageListing(path, false, read, opened));
    std::string data;
    EXPECT_EQ(opened->ReadFile(0, Zlib(), data).problem, problem);
}

TEST(PackageFormat, DecompressionFailureCarriesZlibsCode)
{
    // "junk" is four bytes that form no zlib stream, stored as the data of a 10-byte file.
    const std::string bytes = std::string("PKG01") + Bytes({1, 0, 1, 0, 1, 0}) + "a" +
                              Bytes({10, 0, 0, 0, 4, 0, 0, 0}) + "junk";
    Package read;
    // Z_DATA_ERROR is zlib's code for input that is not a valid stream, passed through as
    // zlibResult.
    EXPECT_EQ(ReadPackage(bytes, Zlib(), read).zlibResult, Z_DATA_ERROR);
}

TEST(PackageFormat, SelfExtractingLayoutIsStubPackageOffset)
{
    const std::string stub = "\x7F" "ELF stub bytes";
    const Package package = SmallPackage(FlagCompressed | FlagCreatures2);
    std::string file;
    ASSERT_TRUE(WriteSelfExtractingPackage(package, stub, Zlib(), file));
    const std::string plain = Written(package);

    EXPECT_EQ(file.substr(0, stub.size()), stub);
    EXPECT_EQ(file.substr(stub.size(), plain.size()), plain);
    // The last four bytes hold the stub's length, which is also the offset at which the package
    // begins.
    EXPECT_EQ(file.substr(file.size() - 4), Bytes({static_cast<int>(stub.size()), 0, 0, 0}));
    EXPECT_EQ(file.size(), stub.size() + plain.size() + 4);

    Package read;
    ASSERT_TRUE(ReadSelfExtractingPackage(file, Zlib(), read));
    ExpectSame(package, read);
}

// Two files whose stated sizes each fit their compressed length but together
// exceed what may be opened at once: refused before anything is decompressed.
TEST(PackageFormat, FilesTooLargeTogetherAreRefusedBeforeDecompressing)
{
    // Each record claims 600,000,000 bytes from 600,000 stored ones; the two together pass the
    // 1073741824 (2^30) bytes allowed at once.
    const std::string stored(600000, 'z');
    const std::string record = Bytes({5, 0}) + "a.cob" + Bytes({0x00, 0x46, 0xC3, 0x23}) + // 600,000,000
                               Bytes({0xC0, 0x27, 0x09, 0x00}) + stored;                  // 600,000
    // Flags 1, title length 0, count 2, then the same record twice.
    const std::string bytes = std::string("PKG01") + Bytes({1, 0, 2, 0}) + record + record;
    ZlibApi counting = Zlib();
    // A static counter can be used from the lambda without capturing it; each call is counted and
    // returns -3.
    static int calls = 0;
    counting.uncompress2 = [](unsigned char*, unsigned long*, const unsigned char*, unsigned long*) {
        ++calls;
        return -3;
    };
    Package read;
    const auto result = ReadPackage(bytes, counting, read);
    EXPECT_EQ(result.status, PackageReadStatus::TooLarge);
    EXPECT_EQ(result.problem, "its files hold 1200000000 bytes, more than the 1073741824 that can be opened at once");
    // No call at all shows the size check ran before any file was inflated.
    EXPECT_EQ(calls, 0);
}

TEST(PackageFormat, SelfExtractingFileWithoutAPackageIsRefused)
{
    // Both files read as NotAPackage; in the second the tail offset of 1 lands one byte into
    // "PKG01", where no magic begins.
    const std::string cases[] = {
        "abc",                                       // shorter than the offset
        "PKG01xyz" + Bytes({1, 0, 0, 0}),            // offset to no magic
    };
    for (const auto& file : cases) {
        Package read;
        EXPECT_EQ(ReadSelfExtractingPackage(file, Zlib(), read).status, PackageReadStatus::NotAPackage);
    }
}

TEST(PackageFormat, SelfExtractingFileWithAnOffsetOutsideItIsDamaged)
{
    // A minimal package: magic, flags 0, title length 0, count 0,0.
    const std::string package = "PKG01" + Bytes({0, 0, 0, 0});
    // These offsets cannot mark a package start and read as Damaged, unlike an offset inside the
    // file with no magic there, which reads as NotAPackage; in the last case "stub" is 4 bytes and
    // the package 9, so offset 13 is the tail's own start.
    const std::string cases[] = {
        package + Bytes({0xFF, 0xFF, 0xFF, 0xFF}),   // negative
        package + Bytes({99, 0, 0, 0}),              // past the end
        package + Bytes({0, 0, 0, 0}),               // no installer before it
        "stub" + package + Bytes({13, 0, 0, 0}),     // at the tail itself
    };
    for (const auto& file : cases) {
        Package read;
        EXPECT_EQ(ReadSelfExtractingPackage(file, Zlib(), read).status, PackageReadStatus::Damaged);
    }
}

TEST(PackageFormatFileKinds, ByTheLastThreeLettersInAnyCase)
{
    // Only the last three letters count, in any case: "cob" alone is an Object, two letters give
    // None, and "fish.cob.bak" ends in "bak".
    const std::pair<const char*, PackageFileKind> cases[] = {
        {"fish.cob", PackageFileKind::Object},  {"FISH.COB", PackageFileKind::Object},
        {"fish.rcb", PackageFileKind::Object},  {"fish.spr", PackageFileKind::Sprite},
        {"fish.S16", PackageFileKind::Sprite},  {"fish.wav", PackageFileKind::Sound},
        {"Read.Txt", PackageFileKind::Text},    {"cob", PackageFileKind::Object},
        {"fish.pkg", PackageFileKind::None},    {"fish.exe", PackageFileKind::None},
        {"ob", PackageFileKind::None},          {"", PackageFileKind::None},
        {"fish.cob.bak", PackageFileKind::None},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(KindOfFileName(name), kind) << name;
}
