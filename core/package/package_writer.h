#pragma once

#include "package.h"
#include "zlib_api.h"

#include <string>
#include <string_view>

namespace package {

enum class PackageWriteStatus {
    Ok,
    DoesNotFit,        // a title, name, file or count does not fit its field
    CompressionFailed, // zlib refused; zlibResult holds its code
    CannotWrite,       // the file could not be written; problem holds the system's text
    CannotReadSource,  // a source file could not be read; problem holds the system's text
    SourceChanged,     // a source changed while it was read; problem names it and says how
    Cancelled,         // the build was asked to stop before it was done
};

struct PackageWriteResult {
    PackageWriteStatus status = PackageWriteStatus::Ok;
    int zlibResult = 0;
    std::string problem;

    explicit operator bool() const { return status == PackageWriteStatus::Ok; }
};

// Appends the "PKG01" bytes of the package to out. Files are compressed when
// the package's FlagCompressed is set. A value that does not fit its field is
// refused before anything is appended.
PackageWriteResult WritePackage(const Package& package, const ZlibApi& zlib, std::string& out);

// A self-extracting file: the installer's program file, the package, and the
// package's offset (the stub's length) in four little-endian bytes.
PackageWriteResult WriteSelfExtractingPackage(const Package& package, std::string_view installerStub,
                                              const ZlibApi& zlib, std::string& out);

// Why the package cannot be written as it is, or empty when it fits.
std::string PackageFieldProblem(const Package& package);

} // namespace package
