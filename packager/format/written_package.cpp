#include "written_package.h"

#include "compression.h"
#include "platform/file_io.h"

#include <cerrno>
#include <unistd.h>

namespace packager {

namespace {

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
    const WrittenFile& file = layout_.Files.at(index);
    std::string stored(file.StoredLength, '\0');
    if (!ReadAt(fd_, file.DataOffset, stored))
        return {PackageReadStatus::CannotOpen, 0, platform::SystemErrorText(errno)};
    if (!layout_.Compressed || file.Size == 0) {
        data = std::move(stored);
        return {};
    }
    std::string decompressed;
    const int result = DecompressData(zlib, stored, file.Size, decompressed);
    if (result != kZlibOk)
        return {PackageReadStatus::DecompressionFailed, result,
                "the data of \"" + file.Name + "\" cannot be decompressed (zlib error " + std::to_string(result) + ")"};
    if (decompressed.size() != file.Size)
        return {PackageReadStatus::Damaged, 0, "the data of \"" + file.Name + "\" decompress to a different size"};
    data = std::move(decompressed);
    return {};
}

} // namespace packager
