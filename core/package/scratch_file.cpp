/*
 * Keeps bytes in a temporary file that threads append to at the same time. Each Append reserves
 * its own range by advancing an atomic end, then writes there with positioned writes, so threads
 * never share a file offset.
 */
#include "scratch_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace package {

ScratchFile::ScratchFile(const std::string& folder)
    : file_(folder + "/package-scratch", platform::ReplacementFile::StaleTemporaries::ClearedByCaller)
{
}

bool ScratchFile::Append(std::string_view bytes, ScratchExtent& extent)
{
    // fetch_add gives each caller a range no other caller gets, even when writes finish out of
    // order; a failed write still leaves its range reserved.
    extent.offset = end_.fetch_add(bytes.size());
    extent.length = bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(Descriptor(), bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(extent.offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool ScratchFile::CopyTo(const ScratchExtent& extent, int fd) const
{
    return platform::CopyFileBytes(Descriptor(), extent.offset, fd, extent.length);
}

void ScratchFile::Release(const ScratchExtent& extent) const
{
    // KEEP_SIZE leaves the file's length unchanged, so the offsets of later extents and the
    // reserved end stay valid after the hole is punched.
    if (extent.length > 0)
        ::fallocate(Descriptor(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(extent.offset),
                    static_cast<off_t>(extent.length));
}

} // namespace package
