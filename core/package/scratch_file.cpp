#include "scratch_file.h"

#include <algorithm>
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
    return CopyFileBytes(Descriptor(), extent.offset, fd, extent.length);
}

void ScratchFile::Release(const ScratchExtent& extent) const
{
    if (extent.length > 0)
        ::fallocate(Descriptor(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(extent.offset),
                    static_cast<off_t>(extent.length));
}

namespace {

bool CopyThroughBuffer(int from, std::uint64_t offset, int to, std::uint64_t length)
{
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1 << 20)), '\0');
    while (length > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        const ssize_t got = ::pread(from, buffer.data(), want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        if (!platform::WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

bool CopyFileBytes(int from, std::uint64_t offset, int to, std::uint64_t length)
{
    auto at = static_cast<off_t>(offset);
    while (length > 0) {
        const ssize_t copied = ::copy_file_range(from, &at, to, nullptr, static_cast<std::size_t>(length), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return CopyThroughBuffer(from, static_cast<std::uint64_t>(at), to, length);
        if (copied <= 0) {
            if (copied == 0)
                errno = EIO;
            return false;
        }
        length -= static_cast<std::uint64_t>(copied);
    }
    return true;
}

} // namespace package
