/*
 * Reads a built package's files back through its open descriptor, using the layout recorded when
 * it was written. Each file's stored bytes are fetched with positioned reads, so concurrent calls
 * share no file offset. Compressed files are then expanded.
 */
#include "written_package.h"

#include "compression.h"
#include "platform/file_io.h"

#include <cerrno>
#include <new>
#include <unistd.h>

namespace packager {

namespace {

// Fills all of bytes from offset, retrying on EINTR. An early end of file sets errno to EIO, so
// the caller's SystemErrorText(errno) has a cause to name.
bool ReadAt(int fd, std::uint64_t offset, std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the file was cut short since it was written
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

WrittenPackage::WrittenPackage(int fd, PackageLayout layout) : fd_(fd), layout_(std::move(layout)) {}

WrittenPackage::~WrittenPackage()
{
    if (fd_ >= 0)
        ::close(fd_);
}

PackageReadResult WrittenPackage::ReadFile(std::size_t index, const ZlibApi& zlib, std::string& data) const
{
    FileBuffers buffers;
    auto result = ReadFile(index, zlib, buffers);
    // On failure data is left as it was.
    if (result)
        data = std::move(buffers.data);
    return result;
}

PackageReadResult WrittenPackage::ReadFile(std::size_t index, const ZlibApi& zlib, FileBuffers& buffers) const
{
    const WrittenFile& file = layout_.Files.at(index);
    const bool compressed = layout_.Compressed && file.Size > 0;
    // A compressed file is read into spare and expanded into data; an empty or uncompressed one is
    // read straight into data.
    std::string& stored = compressed ? buffers.spare : buffers.data;
    try {
        stored.resize(file.StoredLength);
    } catch (const std::bad_alloc&) {
        return {PackageReadStatus::TooLarge, 0, "there is not enough memory for the data of \"" + file.Name + "\""};
    }
    if (!ReadAt(fd_, file.DataOffset, stored))
        return {PackageReadStatus::CannotOpen, 0, platform::SystemErrorText(errno)};
    if (!compressed)
        return {};
    return ExtractFileData({stored, file.Size, true}, index, file.Name, zlib, buffers.data);
}

} // namespace packager
