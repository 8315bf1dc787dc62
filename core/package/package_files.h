#pragma once

#include "package.h"
#include "package_reader.h"
#include "package_stream_writer.h"
#include "package_writer.h"
#include "package_on_disk.h"
#include "zlib_api.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace package {

// Package files on disk. Paths are UTF-8. A save writes the whole file or
// leaves the old one as it was.

// A plain ".pkg": the package bytes alone.
PackageWriteResult SavePackageFile(const std::string& path, const Package& package, const ZlibApi& zlib);

// A self-extracting package: the installer's program file, the package and its
// offset; the file is marked executable.
PackageWriteResult SaveSelfExtractingPackage(const std::string& path, const Package& package,
                                             std::string_view installerStub, const ZlibApi& zlib);

// Either of the two, written straight from the sources (see StreamPackage):
// self-extracting when installerStub is given. On success readBack, when
// given, holds the written file open, for reading only, to read its files
// back. A source that cannot be read or that changed while it was read (its
// index then in failedSource), or a Cancel through progress, which counts the
// files and bytes as they are done, leaves the old file as it was and no new
// one.
PackageWriteResult SaveStreamedPackage(const std::string& path, const Package& header,
                                       const std::vector<PackageSource>& sources,
                                       std::optional<std::string_view> installerStub, const ZlibApi& zlib,
                                       std::unique_ptr<PackageOnDisk>* readBack = nullptr,
                                       std::size_t* failedSource = nullptr, BuildProgress* progress = nullptr);

PackageReadResult LoadPackageFile(const std::string& path, const ZlibApi& zlib, Package& package);
PackageReadResult LoadSelfExtractingPackage(const std::string& path, const ZlibApi& zlib, Package& package);

// A package or self-extracting package opened for its files to be read one at
// a time: listing holds its header and names (every Data empty), opened the
// file. The listing is read in small runs; nothing of the files is kept.
PackageReadResult OpenPackageListing(const std::string& path, bool selfExtracting, Package& listing,
                                     std::unique_ptr<PackageOnDisk>& opened);

// The same, and every file is checked to be whole on the way, on every core,
// each inflated in pieces and dropped; the first that is not, in order, fails
// the open.
PackageReadResult OpenPackageFile(const std::string& path, bool selfExtracting, const ZlibApi& zlib, Package& listing,
                                  std::unique_ptr<PackageOnDisk>& opened);

// A self-extracting package kept open so that its files can be taken out one
// at a time: memory holds the listing and a piece of each file being taken
// out, never the files.
class OpenedPackage {
public:
    OpenedPackage();
    ~OpenedPackage();
    OpenedPackage(const OpenedPackage&) = delete;
    OpenedPackage& operator=(const OpenedPackage&) = delete;

    // Reads the listing; with a damaged one the listing stays empty.
    PackageReadResult OpenSelfExtracting(const std::string& path);

    const Package& Listing() const { return listing_; }

    // See PackageOnDisk::StreamFile; only after a successful open.
    PackageReadResult StreamFile(std::size_t index, const ZlibApi& zlib, FileBuffers& buffers,
                                 const PieceSink& sink) const;

    // Takes out every file, on every core, and drops it again: whether all are
    // whole (the first that is not, in order).
    PackageReadResult CheckEveryFile(const ZlibApi& zlib) const;

private:
    std::unique_ptr<PackageOnDisk> file_;
    Package listing_;
};

} // namespace package
