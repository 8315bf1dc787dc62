#pragma once

#include "package.h"
#include "zlib_api.h"

#include <string>
#include <string_view>

namespace packager {

enum class PackageReadStatus {
    Ok,
    CannotOpen,          // the file cannot be read; problem holds the system's text
    NotAPackage,         // no "PKG01" where the package should start
    Damaged,             // a count, length or size does not fit the bytes
    DecompressionFailed, // zlib refused a file's data; zlibResult holds its code
};

struct PackageReadResult {
    PackageReadStatus status = PackageReadStatus::Ok;
    int zlibResult = 0;
    std::string problem; // what is wrong, in words, for a damaged package

    explicit operator bool() const { return status == PackageReadStatus::Ok; }
};

// Reads a package from its first byte (the magic). Every field is checked
// against the bytes that remain and the field's range, and every compressed
// file must decompress to exactly its stated size. The package is filled only
// when the whole read succeeds. Bytes after the last file record are ignored.
PackageReadResult ReadPackage(std::string_view bytes, const ZlibApi& zlib, Package& package);

// The package of a self-extracting file: the last four bytes give the offset of
// the package, which runs up to those four bytes.
PackageReadResult ReadSelfExtractingPackage(std::string_view fileBytes, const ZlibApi& zlib,
                                            Package& package);

// Finds the package bytes inside a self-extracting file; false when the file is
// too short or its offset does not point past the start and before the tail.
// A file with such an offset is damaged; one too short for an offset carries no package.
bool AttachedPackageBytes(std::string_view fileBytes, std::string_view& packageBytes);

} // namespace packager
