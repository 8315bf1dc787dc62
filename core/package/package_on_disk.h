#pragma once

#include "compression.h"
#include "file_buffers.h"
#include "package_reader.h"
#include "package_stream_writer.h"
#include "zlib_api.h"

#include <string>

namespace package {

// A package file kept open, just written or opened, so that its files can be
// read back one at a time instead of staying in memory. The descriptor stays on
// the file even when another takes its name later.
class PackageOnDisk {
public:
    // Takes ownership of fd.
    PackageOnDisk(int fd, PackageLayout layout);
    ~PackageOnDisk();
    PackageOnDisk(const PackageOnDisk&) = delete;
    PackageOnDisk& operator=(const PackageOnDisk&) = delete;

    const PackageLayout& Layout() const { return layout_; }

    // The data of file index, read from the file and decompressed, checked as
    // ReadPackage checks them; may be called from several threads at once.
    PackageReadResult ReadFile(std::size_t index, const ZlibApi& zlib, std::string& data) const;
    // The same in pieces of at most kPieceSize, handed to sink as they are
    // made (and not to be kept when the result is a failure), through buffers
    // that may be used again for the next file: memory holds a piece, never
    // the file. A sink that takes no more gives SinkRefused.
    PackageReadResult StreamFile(std::size_t index, const ZlibApi& zlib, FileBuffers& buffers,
                                 const PieceSink& sink) const;
    // Every file streamed and dropped, on every core: whether all are whole
    // (the first that is not, in order).
    PackageReadResult CheckEveryFile(const ZlibApi& zlib) const;

private:
    int fd_;
    PackageLayout layout_;
};

} // namespace package
