/*
 * Parses a package in two stages. ReadPackageListing walks the header and file records, filling in
 * the names and, for each file, a StoredData that holds its stored bytes and says whether they are
 * compressed. ExtractFileData then turns one StoredData into file data. ReadPackage runs both,
 * first refusing stated sizes whose sum passes kMaxPackageDataInMemory and then decompressing
 * every file in parallel. A self-extracting file ends with a four-byte offset to its package.
 */
#include "package_reader.h"

#include "compression.h"
#include "core/bytes/byte_reader.h"
#include "parallel_for.h"

#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace packager {

namespace {

// deflate cannot shrink data by more than about 1032 to 1; a stated size beyond
// that for its stored length cannot be true and is refused before any allocation.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// Example: 10 stored bytes allow a stated size of at most 10 x 1032 + 1024 = 11344 bytes.
constexpr std::uint64_t kInflateSlack = 1024;

// The record fields as optional values, so a missing one reads as absent.
std::optional<std::string_view> Take(core::ByteReader& cursor, std::size_t count)
{
    std::string_view taken;
    if (!cursor.ReadBytes(count, taken))
        return std::nullopt;
    return taken;
}

// Wraps one ByteReader member read, so Byte, Int16 and Int32 give optional values that are empty
// when the read fails.
template <typename T, bool (core::ByteReader::*Read)(T&)>
std::optional<T> Number(core::ByteReader& cursor)
{
    T value{};
    if (!(cursor.*Read)(value))
        return std::nullopt;
    return value;
}

constexpr auto Byte = Number<std::uint8_t, &core::ByteReader::ReadU8>;
constexpr auto Int16 = Number<std::int16_t, &core::ByteReader::ReadI16>;
constexpr auto Int32 = Number<std::int32_t, &core::ByteReader::ReadI32>;

PackageReadResult Damaged(std::string problem)
{
    return {PackageReadStatus::Damaged, 0, std::move(problem)};
}

std::string Ordinal(std::size_t index)
{
    // Messages count from one: index 0 is "file 1".
    return "file " + std::to_string(index + 1);
}

std::string Where(std::size_t index, const std::string& name)
{
    return Ordinal(index) + " (\"" + name + "\")";
}

PackageReadResult ReadFileData(core::ByteReader& cursor, bool compressed, std::size_t index,
                               std::int32_t size, const PackageFile& file, StoredData& stored)
{
    const std::string where = Where(index, file.Name);
    stored.Size = static_cast<std::size_t>(size);
    stored.Compressed = compressed;
    if (!compressed) {
        const auto data = Take(cursor, static_cast<std::size_t>(size));
        if (!data)
            return Damaged("the data of " + where + " run past the end of the package");
        stored.Bytes = *data;
        return {};
    }
    const auto storedLength = Int32(cursor);
    if (!storedLength)
        return Damaged("the record of " + where + " is cut short");
    if (*storedLength < 0)
        return Damaged("the compressed length of " + where + " is negative");
    const auto data = Take(cursor, static_cast<std::size_t>(*storedLength));
    if (!data)
        return Damaged("the compressed data of " + where + " run past the end of the package");
    // Widened to 64 bits, so the product cannot overflow even for the largest 32-bit stored
    // length.
    if (static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(*storedLength) * kMaxInflateRatio + kInflateSlack)
        return Damaged("the size of " + where + " cannot come from its compressed data");
    stored.Bytes = *data;
    return {};
}

PackageReadResult OutOfMemory(const std::string& what)
{
    return {PackageReadStatus::TooLarge, 0, "there is not enough memory for " + what};
}

// Files are independent streams, so they are decompressed on every core; the
// first failure in package order is the one reported.
PackageReadResult ExtractAll(const std::vector<StoredData>& stored, const ZlibApi& zlib, Package& package)
{
    std::vector<PackageReadResult> results(stored.size());
    ParallelFor(stored.size(), [&](std::size_t i) {
        // Each call touches only its own index of results and package.Files, so the calls share no
        // slot.
        results[i] = ExtractFileData(stored[i], i, package.Files[i].Name, zlib, package.Files[i].Data);
    });
    for (auto& result : results) {
        if (!result)
            return std::move(result);
    }
    return {};
}

PackageReadResult ReadFileRecord(core::ByteReader& cursor, bool compressed, std::size_t index, PackageFile& file,
                                 StoredData& stored)
{
    // A record is a 16-bit name length, the name, a 32-bit size and, when the size is nonzero, the
    // data; the two lengths are the six bytes the listing counts on.
    const auto nameLength = Int16(cursor);
    if (!nameLength)
        return Damaged("the record of " + Ordinal(index) + " is missing");
    if (*nameLength < 0)
        return Damaged("the name length of " + Ordinal(index) + " is negative");
    const auto name = Take(cursor, static_cast<std::size_t>(*nameLength));
    if (!name)
        return Damaged("the name of " + Ordinal(index) + " runs past the end of the package");
    file.Name.assign(*name);
    const auto size = Int32(cursor);
    if (!size)
        return Damaged("the record of " + Ordinal(index) + " is cut short");
    if (*size < 0)
        return Damaged("the size of " + Ordinal(index) + " is negative");
    // A zero-size file reads no data bytes and leaves stored as it was.
    if (*size == 0)
        return {};
    return ReadFileData(cursor, compressed, index, *size, file, stored);
}

} // namespace

PackageReadResult ReadPackageListing(std::string_view bytes, Package& listing, std::vector<StoredData>& stored)
{
    core::ByteReader cursor(bytes);
    const auto magic = Take(cursor, kPackageMagic.size());
    // A missing magic gives NotAPackage rather than Damaged, so callers can tell another kind of
    // file from a broken package.
    if (!magic || *magic != kPackageMagic)
        return {PackageReadStatus::NotAPackage, 0, "it does not start with \"PKG01\""};

    Package read;
    read.Magic.assign(*magic);
    const auto flags = Byte(cursor);
    const auto titleLength = Byte(cursor);
    if (!flags || !titleLength)
        return Damaged("the package header is cut short");
    read.Flags = *flags;
    // The title length is one byte, so a title holds at most 255 bytes.
    const auto title = Take(cursor, *titleLength);
    if (!title)
        return Damaged("the title runs past the end of the package");
    read.Title.assign(*title);
    const auto fileCount = Int16(cursor);
    if (!fileCount)
        return Damaged("the file count is missing");
    if (*fileCount < 0)
        return Damaged("the file count is negative");
    // Every record needs at least six bytes, so a count that cannot fit is refused
    // before the list is made.
    if (static_cast<std::size_t>(*fileCount) > cursor.Remaining() / 6)
        return Damaged("the package claims more files than it can hold");

    // Example: 60 bytes left after the count allow at most 10 records, so a claimed count of 11
    // was refused above.
    read.Files.resize(static_cast<std::size_t>(*fileCount));
    std::vector<StoredData> where(read.Files.size());
    for (std::size_t i = 0; i < read.Files.size(); ++i) {
        // Stops at the first bad record; listing and stored stay as the caller had them.
        auto result = ReadFileRecord(cursor, read.IsCompressed(), i, read.Files[i], where[i]);
        if (!result)
            return result;
    }
    listing = std::move(read);
    stored = std::move(where);
    return {};
}

PackageReadResult ExtractFileData(const StoredData& stored, std::size_t index, const std::string& name,
                                  const ZlibApi& zlib, std::string& data)
{
    try {
        if (!stored.Compressed) {
            data.assign(stored.Bytes);
            return {};
        }
        // Reached for compressed files with a stated size of zero, whose records carried no data.
        if (stored.Size == 0) {
            data.clear();
            return {};
        }
        const std::string where = Where(index, name);
        // DecompressData cuts the buffer to what zlib produced. A stream shorter than its stated
        // size therefore passes zlib and is caught by the size check below, while a longer one
        // fails with -5.
        const int result = DecompressData(zlib, stored.Bytes, stored.Size, data);
        if (result != kZlibOk)
            return {PackageReadStatus::DecompressionFailed, result,
                    "the data of " + where + " cannot be decompressed (zlib error " + std::to_string(result) + ")"};
        if (data.size() != stored.Size)
            return Damaged("the data of " + where + " decompress to " + std::to_string(data.size()) +
                           " bytes instead of " + std::to_string(stored.Size));
        return {};
    } catch (const std::bad_alloc&) {
        return OutOfMemory("the data of " + Where(index, name));
    }
}

PackageReadResult CheckEveryFile(std::size_t count,
                                 const std::function<PackageReadResult(std::size_t index, FileBuffers& buffers)>& read)
{
    std::vector<PackageReadResult> results(count);
    // One FileBuffers per worker, picked by the worker index, so each worker reuses its buffers
    // from file to file while results stay indexed by file.
    std::vector<FileBuffers> buffers(ParallelWorkers(count));
    ParallelFor(count, [&](std::size_t index, std::size_t worker) { results[index] = read(index, buffers[worker]); });
    for (auto& result : results) {
        if (!result)
            return std::move(result);
    }
    return {};
}

PackageReadResult ReadPackage(std::string_view bytes, const ZlibApi& zlib, Package& package)
{
    Package read;
    std::vector<StoredData> stored;
    if (auto result = ReadPackageListing(bytes, read, stored); !result)
        return result;
    // Summed in 64 bits from the stated sizes, so the limit holds before any file is decompressed.
    std::uint64_t total = 0;
    for (const auto& file : stored)
        total += file.Size;
    if (total > kMaxPackageDataInMemory)
        return {PackageReadStatus::TooLarge, 0,
                "its files hold " + std::to_string(total) + " bytes, more than the " +
                    std::to_string(kMaxPackageDataInMemory) + " that can be opened at once"};
    if (auto result = ExtractAll(stored, zlib, read); !result)
        return result;
    package = std::move(read);
    return {};
}

bool AttachedPackageBytes(std::string_view fileBytes, std::string_view& packageBytes)
{
    if (fileBytes.size() < 4)
        return false;
    std::uint32_t offset = 0;
    // The last four bytes hold the package's offset from the start of the file.
    core::ByteReader(fileBytes, fileBytes.size() - 4).ReadU32(offset);
    // The installer's program comes first and the package holds at least its magic.
    if (static_cast<std::int32_t>(offset) <= 0 || offset >= fileBytes.size() - 4)
        return false;
    // Example: in a 1000-byte file whose offset reads 900, the package is bytes 900 to 995, 96
    // bytes. An offset of 0, one of 996 or more, or one with the top bit set was refused above.
    packageBytes = fileBytes.substr(offset, fileBytes.size() - 4 - offset);
    return true;
}

PackageReadResult FindAttachedPackage(std::string_view fileBytes, std::string_view& packageBytes)
{
    // A file too short for an offset carries no package at all; an offset that points nowhere
    // means a damaged one.
    if (fileBytes.size() < 4)
        return {PackageReadStatus::NotAPackage, 0, "it carries no package at its end"};
    if (!AttachedPackageBytes(fileBytes, packageBytes))
        return Damaged("the offset of its package does not point inside the file");
    return {};
}

PackageReadResult ReadSelfExtractingPackage(std::string_view fileBytes, const ZlibApi& zlib,
                                            Package& package)
{
    std::string_view packageBytes;
    if (auto found = FindAttachedPackage(fileBytes, packageBytes); !found)
        return found;
    return ReadPackage(packageBytes, zlib, package);
}

} // namespace packager
