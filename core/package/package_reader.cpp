/*
 * Parses the package format: a magic, a flags byte, a title with a one-byte length, a 16-bit file
 * count, then one record per file. Each record holds a name, a size and, when compressed, a stored
 * length before the data. The listing parse is a template run over either an in-memory ByteReader
 * or a FileCursor, and it records where each file's data lie without reading them. ReadPackage
 * then decompresses every file in parallel into a Package. The self-extracting functions first
 * find the package through the four-byte offset at the end of the file, and every failure is a
 * PackageReadResult naming the file and the problem.
 */
#include "package_reader.h"

#include "compression.h"
#include "core/bytes/byte_reader.h"
#include "file_cursor.h"
#include "parallel_for.h"
#include "packaged_name.h"

#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace package {

namespace {

// deflate cannot shrink data by more than about 1032 to 1; a stated size beyond
// that for its stored length cannot be true and is refused before any allocation.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// This is added after the ratio, so even a stored length of 0 allows up to 1024 bytes.
constexpr std::uint64_t kInflateSlack = 1024;

// The record fields as optional values, so a missing one reads as absent.
template <typename Cursor>
std::optional<std::string_view> Take(Cursor& cursor, std::size_t count)
{
    std::string_view taken;
    if (!cursor.ReadBytes(count, taken))
        return std::nullopt;
    return taken;
}

template <typename Cursor>
std::optional<std::uint8_t> Byte(Cursor& cursor)
{
    std::uint8_t value = 0;
    return cursor.ReadU8(value) ? std::optional(value) : std::nullopt;
}

template <typename Cursor>
std::optional<std::int16_t> Int16(Cursor& cursor)
{
    std::int16_t value = 0;
    return cursor.ReadI16(value) ? std::optional(value) : std::nullopt;
}

template <typename Cursor>
std::optional<std::int32_t> Int32(Cursor& cursor)
{
    std::int32_t value = 0;
    return cursor.ReadI32(value) ? std::optional(value) : std::nullopt;
}

PackageReadResult Damaged(std::string problem)
{
    return {PackageReadStatus::Damaged, 0, std::move(problem)};
}

std::string Ordinal(std::size_t index)
{
    // Files are numbered from one in messages, so index 0 reads as "file 1".
    return "file " + std::to_string(index + 1);
}

std::string Where(std::size_t index, const std::string& name)
{
    return Ordinal(index) + " (\"" + ShownName(name) + "\")";
}

std::string ByteCount(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

template <typename Cursor>
PackageReadResult ReadFileData(Cursor& cursor, bool compressed, std::size_t index, std::int32_t size,
                               const PackageFile& file, StoredData& stored)
{
    const std::string where = Where(index, file.Name);
    // Stored data follow the size directly, while compressed data first carry a 32-bit stored
    // length.
    stored.Size = static_cast<std::size_t>(size);
    stored.Compressed = compressed;
    if (!compressed) {
        stored.Offset = cursor.Position();
        stored.StoredLength = stored.Size;
        // Skip only moves past the data; the offset recorded above is where they are read later.
        if (!cursor.Skip(stored.Size))
            return Damaged("the data of " + where + " run past the end of the package");
        return {};
    }
    const auto storedLength = Int32(cursor);
    if (!storedLength)
        return Damaged("the record of " + where + " is cut short");
    if (*storedLength < 0)
        return Damaged("the compressed length of " + where + " is negative");
    stored.Offset = cursor.Position();
    stored.StoredLength = static_cast<std::size_t>(*storedLength);
    if (!cursor.Skip(stored.StoredLength))
        return Damaged("the compressed data of " + where + " run past the end of the package");
    // The limit is computed in 64 bits, so the product cannot overflow. A stored length of 10
    // allows sizes up to 10 × 1032 + 1024 = 11344.
    if (static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(*storedLength) * kMaxInflateRatio + kInflateSlack)
        return Damaged("the size of " + where + " cannot come from its compressed data");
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
    // Each index writes only its own result and its own file, so no lock is needed.
    ParallelFor(stored.size(), [&](std::size_t i) {
        results[i] = ExtractFileData(stored[i], i, package.Files[i].Name, zlib, package.Files[i].Data);
    });
    for (auto& result : results) {
        // The scan runs in order after every file is done, so the lowest failing index is reported
        // whatever the thread timing.
        if (!result)
            return std::move(result);
    }
    return {};
}

template <typename Cursor>
PackageReadResult ReadFileRecord(Cursor& cursor, bool compressed, std::size_t index, PackageFile& file,
                                 StoredData& stored)
{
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
    // A file of size zero has no data and no stored-length field, compressed or not, and its
    // StoredData keeps its defaults.
    if (*size == 0)
        return {};
    return ReadFileData(cursor, compressed, index, *size, file, stored);
}

template <typename Cursor>
PackageReadResult ReadListing(Cursor& cursor, Package& listing, std::vector<StoredData>& stored)
{
    const auto magic = Take(cursor, kPackageMagic.size());
    // A file without the magic at its start is reported as NotAPackage, not Damaged.
    if (!magic || *magic != kPackageMagic)
        return {PackageReadStatus::NotAPackage, 0, "it does not start with \"PKG01\""};

    Package read;
    read.Magic.assign(*magic);
    const auto flags = Byte(cursor);
    const auto titleLength = Byte(cursor);
    if (!flags || !titleLength)
        return Damaged("the package header is cut short");
    read.Flags = *flags;
    // The title length is a single byte, so a title holds at most 255 bytes.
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
    if (static_cast<std::uint64_t>(*fileCount) > cursor.Remaining() / 6)
        return Damaged("the package claims more files than it can hold");

    // The list is made only after the count check above. With 60 bytes left after the count, at
    // most 10 files pass.
    read.Files.resize(static_cast<std::size_t>(*fileCount));
    std::vector<StoredData> where(read.Files.size());
    std::size_t nameBytes = 0;
    for (std::size_t i = 0; i < read.Files.size(); ++i) {
        auto result = ReadFileRecord(cursor, read.IsCompressed(), i, read.Files[i], where[i]);
        if (!result)
            return result;
        // The name bytes are summed after each record, so reading stops as soon as the names pass
        // kMaxNameBytesInListing.
        nameBytes += read.Files[i].Name.size();
        if (nameBytes > kMaxNameBytesInListing)
            return {PackageReadStatus::TooLarge, 0,
                    "the names of its files take more than the " + std::to_string(kMaxNameBytesInListing) +
                        " bytes that can be listed"};
    }
    // The files fill the package to its end: what is left over belongs to a
    // file the count leaves out, or to none.
    if (cursor.Remaining() != 0)
        return Damaged(ByteCount(cursor.Remaining()) + " follow " +
                       (read.Files.empty() ? std::string("its header, whose file count gives no files")
                                           : Ordinal(read.Files.size() - 1) + ", the last that its file count gives"));
    // The outputs are set only on success; after any failure, listing and stored keep what they
    // held.
    listing = std::move(read);
    stored = std::move(where);
    return {};
}

} // namespace

PackageReadResult ReadPackageListing(std::string_view bytes, Package& listing, std::vector<StoredData>& stored)
{
    core::ByteReader cursor(bytes);
    auto result = ReadListing(cursor, listing, stored);
    if (result) {
        // Each StoredData gets a view into bytes, so bytes must outlive stored.
        for (auto& file : stored)
            file.Bytes = bytes.substr(static_cast<std::size_t>(file.Offset), file.StoredLength);
    }
    return result;
}

PackageReadResult ReadPackageListing(FileCursor& cursor, Package& listing, std::vector<StoredData>& stored)
{
    auto result = ReadListing(cursor, listing, stored);
    // When the cursor itself met a read error, the failure becomes CannotOpen with that error
    // instead of the parse message.
    if (!result && !cursor.Error().empty())
        return {PackageReadStatus::CannotOpen, 0, cursor.Error()};
    return result;
}

PackageReadResult DecompressionOutcome(int zlibResult, std::size_t produced, std::size_t consumed,
                                       const StoredData& stored, std::size_t index, const std::string& name)
{
    const std::string where = Where(index, name);
    // The checks run in order: zlib status, then output size against Size, then unused input. For
    // example, Size 100 with 90 bytes produced gives "decompress to 90 bytes instead of 100".
    if (zlibResult != kZlibOk)
        return {PackageReadStatus::DecompressionFailed, zlibResult,
                "the data of " + where + " cannot be decompressed (zlib error " + std::to_string(zlibResult) + ")"};
    if (produced != stored.Size)
        return Damaged("the data of " + where + " decompress to " + std::to_string(produced) + " bytes instead of " +
                       std::to_string(stored.Size));
    // Bytes left within the stored length after the deflate stream count as damage.
    if (consumed < stored.StoredLength)
        return Damaged(ByteCount(stored.StoredLength - consumed) + " follow the compressed data of " + where);
    return {};
}

PackageReadResult ExtractFileData(const StoredData& stored, std::size_t index, const std::string& name,
                                  const ZlibApi& zlib, std::string& data)
{
    try {
        if (!stored.Compressed) {
            // Stored data are copied as they lie.
            data.assign(stored.Bytes);
            return {};
        }
        if (stored.Size == 0) {
            data.clear();
            return {};
        }
        std::size_t consumed = 0;
        const int result = DecompressData(zlib, stored.Bytes, stored.Size, data, &consumed);
        // After a zlib error the produced count is passed as 0; it is never looked at, because the
        // zlib check comes first.
        return DecompressionOutcome(result, result == kZlibOk ? data.size() : 0, consumed, stored, index, name);
    } catch (const std::bad_alloc&) {
        return OutOfMemory("the data of " + Where(index, name));
    }
}

PackageReadResult CheckEveryFile(std::size_t count,
                                 const std::function<PackageReadResult(std::size_t index, FileBuffers& buffers)>& read)
{
    std::vector<PackageReadResult> results(count);
    // There is one FileBuffers per worker, reused for every file that worker handles, so memory
    // grows with the worker count, not the file count.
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
    std::uint64_t total = 0;
    // There are at most 32767 files of under 2^31 bytes each, so the 64-bit sum cannot overflow.
    // It is checked before anything is decompressed.
    for (const auto& file : stored)
        total += file.Size;
    if (total > kMaxPackageDataInMemory)
        return {PackageReadStatus::TooLarge, 0,
                "its files hold " + std::to_string(total) + " bytes, more than the " +
                    std::to_string(kMaxPackageDataInMemory) + " that can be opened at once"};
    // package is replaced only after every file is extracted.
    if (auto result = ExtractAll(stored, zlib, read); !result)
        return result;
    package = std::move(read);
    return {};
}

PackageReadResult FindAttachedPackage(std::uint64_t fileSize, std::uint32_t offset, std::uint64_t& start,
                                      std::uint64_t& length)
{
    if (fileSize < 4)
        return {PackageReadStatus::NotAPackage, 0, "it carries no package at its end"};
    // The installer's program comes first and the package holds at least its magic.
    if (static_cast<std::int32_t>(offset) <= 0 || offset >= fileSize - 4)
        return Damaged("the offset of its package does not point inside the file");
    // Offset 0, any offset with its top bit set, and any offset that leaves no room before the
    // trailer are refused above. In a 1000-byte file, offsets 1 to 995 pass, and offset 600 gives
    // start 600 and length 396.
    start = offset;
    length = fileSize - 4 - offset;
    return {};
}

PackageReadResult FindAttachedPackage(std::string_view fileBytes, std::string_view& packageBytes)
{
    std::uint32_t offset = 0;
    // The offset comes from the last four bytes. Shorter input leaves it 0, which the overload
    // above refuses.
    if (fileBytes.size() >= 4)
        core::ByteReader(fileBytes, fileBytes.size() - 4).ReadU32(offset);
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    auto result = FindAttachedPackage(fileBytes.size(), offset, start, length);
    if (result)
        packageBytes = fileBytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    return result;
}

bool AttachedPackageBytes(std::string_view fileBytes, std::string_view& packageBytes)
{
    // This gives only whether the package is found; the reason is dropped.
    return static_cast<bool>(FindAttachedPackage(fileBytes, packageBytes));
}

PackageReadResult ReadSelfExtractingPackage(std::string_view fileBytes, const ZlibApi& zlib,
                                            Package& package)
{
    std::string_view packageBytes;
    if (auto found = FindAttachedPackage(fileBytes, packageBytes); !found)
        return found;
    // packageBytes is a view into fileBytes, so the whole file must stay alive through
    // ReadPackage.
    return ReadPackage(packageBytes, zlib, package);
}

} // namespace package
