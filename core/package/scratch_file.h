#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace package {

// A run of bytes kept in a ScratchFile.
struct ScratchExtent {
    std::uint64_t offset = 0;
    std::size_t length = 0;
};

// Bytes kept aside on disk until they are wanted: an unnamed file in a folder
// (the package's own, so they are copied within one file system), which any
// number of threads append to at once. It is gone when it is dropped.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& folder);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // -1 when the file could not be made; Error() then says why.
    int Descriptor() const { return file_.Descriptor(); }
    const std::string& Error() const { return file_.Error(); }

    // Appends bytes, from any thread; false with errno set.
    bool Append(std::string_view bytes, ScratchExtent& extent);
    // Copies the extent to the current position of fd; false with errno set.
    bool CopyTo(const ScratchExtent& extent, int fd) const;
    // Gives the extent's room on disk back, where the file system can.
    void Release(const ScratchExtent& extent) const;

private:
    platform::ReplacementFile file_; // never put in any place: dropped with this
    std::atomic<std::uint64_t> end_{0};
};


} // namespace package
