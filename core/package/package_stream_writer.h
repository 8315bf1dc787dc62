#pragma once

#include "build_progress.h"
#include "package.h"
#include "package_writer.h"
#include "zlib_api.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace package {

// A file to be packaged: the bare name it is stored under and the UTF-8 path
// its bytes are read from, with the size it had when it was checked.
struct PackageSource {
    std::string Name;
    std::string Path;
    std::uint64_t Size = 0;
};

// Where one packaged file's data lie in the written file.
struct WrittenFile {
    std::string Name;
    std::size_t Size = 0;          // the file's own length
    std::uint64_t DataOffset = 0;  // the first byte of its stored data
    std::size_t StoredLength = 0;  // as stored: compressed or not
};

struct PackageLayout {
    bool Compressed = false;
    std::vector<WrittenFile> Files;
};

// Sets progress to count towards the sources' files and bytes, none done.
void BeginProgress(BuildProgress& progress, const std::vector<PackageSource>& sources);

// Writes the "PKG01" bytes of a package whose files are the sources to fd, at
// its current position (startOffset bytes into the file), with the same bytes
// WritePackage gives. Each source is compressed as it is read, a piece at a
// time, on every core; since a file's stored length comes before its data,
// the compressed data wait in an unnamed file in scratchFolder (the target's
// own) until their turn, so memory holds a few pieces for each core and never
// a file. Uncompressed sources are copied straight in. A source that cannot
// be read gives CannotReadSource with failedSource set to its index; one
// whose size or modification time changed while it was read, or that gave
// another number of bytes than it had, gives SourceChanged, the same way,
// since its bytes in the package would match no version of it. header
// supplies the flags and the title; its Files are not used. progress, when
// given, counts the files written and the bytes read, and a Cancel there
// stops the writing with Cancelled.
PackageWriteResult StreamPackage(const Package& header, const std::vector<PackageSource>& sources,
                                 const ZlibApi& zlib, int fd, std::uint64_t startOffset,
                                 const std::string& scratchFolder, PackageLayout& layout,
                                 std::size_t* failedSource = nullptr, BuildProgress* progress = nullptr);

// Called on a build's reading thread each time a piece of a source has been
// read, with the source and how many of its bytes have been read so far,
// before its next piece is read: for a test that changes a source between
// two of its pieces. None unless one is set; gives the one it replaces. Set
// it only while no build runs.
using SourceReadWatcher = std::function<void(const PackageSource& source, std::uint64_t bytesRead)>;
SourceReadWatcher SetSourceReadWatcher(SourceReadWatcher watcher);

} // namespace package
