#pragma once

#include "package_reader.h"
#include "package_stream_writer.h"
#include "zlib_api.h"

#include <string>

namespace packager {

// A package just written, kept open so that its files can be read back one at
// a time instead of staying in memory. The descriptor stays on the file that
// was written even when another takes its name later.
class WrittenPackage {
public:
    // Takes ownership of fd.
    WrittenPackage(int fd, PackageLayout layout);
    ~WrittenPackage();
    WrittenPackage(const WrittenPackage&) = delete;
    WrittenPackage& operator=(const WrittenPackage&) = delete;

    const PackageLayout& Layout() const { return layout_; }

    // The data of file index, read from the file and decompressed; may be
    // called from several threads at once.
    PackageReadResult ReadFile(std::size_t index, const ZlibApi& zlib, std::string& data) const;

private:
    int fd_;
    PackageLayout layout_;
};

} // namespace packager
