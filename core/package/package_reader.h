#pragma once

#include "file_buffers.h"
#include "package.h"
#include "zlib_api.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

namespace package {

enum class PackageReadStatus {
    Ok,
    CannotOpen,          // the file cannot be read; problem holds the system's text
    NotAPackage,         // no "PKG01" where the package should start
    Damaged,             // a count, length or size does not fit the bytes
    DecompressionFailed, // zlib refused a file's data; zlibResult holds its code
    TooLarge,            // its files hold more data than memory is allowed to take at once
    SinkRefused,         // whoever took a file's data in pieces would take no more
};

struct PackageReadResult {
    PackageReadStatus status = PackageReadStatus::Ok;
    int zlibResult = 0;
    std::string problem; // what is wrong, in words, for a damaged package

    explicit operator bool() const { return status == PackageReadStatus::Ok; }
};

// The most decompressed data a package may hold to be read whole into memory.
inline constexpr std::uint64_t kMaxPackageDataInMemory = std::uint64_t{1} << 30;

// The most bytes the names of a package's files may take together: every name
// that can be a file's name fits many times over.
inline constexpr std::size_t kMaxNameBytesInListing = std::size_t{16} << 20;

// Where one file's data lie in the package bytes: stored as they are, or as
// one zlib stream of Size bytes once decompressed. Offset counts from the
// package's magic; Bytes views them when the package is in memory.
struct StoredData {
    std::string_view Bytes;
    std::size_t Size = 0;
    bool Compressed = false;
    std::uint64_t Offset = 0;
    std::size_t StoredLength = 0;
};

class FileCursor;

// Reads every record of a package without decompressing anything: the
// listing holds the header and names with every Data empty, stored the place
// of each file's data within bytes. Checked as ReadPackage checks them.
// A listing whose names take more than kMaxNameBytesInListing is refused.
PackageReadResult ReadPackageListing(std::string_view bytes, Package& listing, std::vector<StoredData>& stored);
// The same from a package in a file, read in small runs; Bytes stay empty.
PackageReadResult ReadPackageListing(FileCursor& cursor, Package& listing, std::vector<StoredData>& stored);

// What decompressing the stored data of a listed file gave: zlib's result,
// the bytes made, which must be exactly its stated size, and the stored bytes
// its stream took, which must be all of them.
PackageReadResult DecompressionOutcome(int zlibResult, std::size_t produced, std::size_t consumed,
                                       const StoredData& stored, std::size_t index, const std::string& name);

// The data of one listed file (index and name name it in a problem); a
// compressed file must decompress to exactly its stated size. A lack of memory
// is a result, never an exception.
PackageReadResult ExtractFileData(const StoredData& stored, std::size_t index, const std::string& name,
                                  const ZlibApi& zlib, std::string& data);

// Takes out files 0 .. count - 1 with read on every core, each thread with
// buffers of its own, and gives the first failure in the files' order.
PackageReadResult CheckEveryFile(std::size_t count,
                                 const std::function<PackageReadResult(std::size_t index, FileBuffers& buffers)>& read);

// Reads a package from its first byte (the magic). Every field is checked
// against the bytes that remain and the field's range, and every compressed
// file must decompress to exactly its stated size. The package is filled only
// when the whole read succeeds. The files must fill the bytes exactly: any left
// over after the last file record are damage.
// A package whose files hold more than kMaxPackageDataInMemory is refused.
PackageReadResult ReadPackage(std::string_view bytes, const ZlibApi& zlib, Package& package);

// The package of a self-extracting file: the last four bytes give the offset of
// the package, which runs up to those four bytes.
PackageReadResult ReadSelfExtractingPackage(std::string_view fileBytes, const ZlibApi& zlib,
                                            Package& package);

// Where the package lies inside a self-extracting file of fileSize bytes
// whose last four bytes give offset; NotAPackage for a file too short for an
// offset, Damaged for an offset that does not point past the start and before the tail.
PackageReadResult FindAttachedPackage(std::uint64_t fileSize, std::uint32_t offset, std::uint64_t& start,
                                      std::uint64_t& length);

// Finds the package bytes inside a self-extracting file; false when the file is
// too short or its offset does not point past the start and before the tail.
// A file with such an offset is damaged; one too short for an offset carries no package.
bool AttachedPackageBytes(std::string_view fileBytes, std::string_view& packageBytes);

// The same as a read result: NotAPackage for a file too short, Damaged for an
// offset that does not point inside it.
PackageReadResult FindAttachedPackage(std::string_view fileBytes, std::string_view& packageBytes);

} // namespace package
