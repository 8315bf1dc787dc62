/*
 * Moves packages between memory and disk, and opens them for reading in place. Saves either build
 * the bytes with the writer or stream them from sources, and the target is replaced only as a
 * whole. Self-extracting saves put the installer stub first and a four-byte package offset last,
 * then mark the file executable. Loads map the file and hand its bytes to the in-memory reader.
 * The Open functions read only the listing through a FileCursor and return a PackageOnDisk, which
 * owns the descriptor and reads each file's data on demand; OpenedPackage keeps one of those for a
 * self-extracting file.
 */
#include "package_files.h"

#include "file_cursor.h"
#include "platform/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace package {

namespace {

// Any failure of the replacement becomes CannotWrite with the platform's error text; success is
// the default result.
PackageWriteResult WriteBytes(const std::string& path, const std::string& bytes)
{
    std::string error;
    if (!platform::WriteFileAtomically(path, bytes, &error, platform::AtSymbolicLink::WriteThrough))
        return {PackageWriteStatus::CannotWrite, 0, error};
    return {};
}

// Everyone who may read the file may run it too; a link the package was
// written through stays as it is, and the file it leads to is marked.
void MarkExecutable(const std::string& path)
{
    struct stat info {};
    // A missing path, or anything but a regular file, is left untouched.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    // Only the permission bits are kept. Shifting the read bits right by two gives the matching
    // execute bits, so 0644 becomes 0755 and 0600 becomes 0700.
    const mode_t mode = info.st_mode & 0777;
    ::chmod(path.c_str(), mode | ((mode & 0444) >> 2));
}

} // namespace

// A package file mapped into memory for the one read: its pages come straight
// from the file cache instead of being copied into a buffer of our own.
class MappedFile {
public:
    // When the open fails, error_ holds the reason and Bytes stays empty. The descriptor is closed
    // right after mapping, because a mapping stays valid without it.
    explicit MappedFile(const std::string& path)
    {
        std::string problem;
        const int fd = platform::OpenRegularFile(path, platform::kMaxPackageFileSize, &problem);
        if (fd < 0) {
            error_ = std::move(problem);
            return;
        }
        Map(fd);
        ::close(fd);
    }

    ~MappedFile()
    {
        if (data_ != nullptr)
            ::munmap(const_cast<char*>(data_), size_);
    }

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::string& Error() const { return error_; }
    // With nothing mapped, the view points at a literal with size 0, so a caller never gets a null
    // pointer.
    std::string_view Bytes() const { return {data_ != nullptr ? data_ : "", size_}; }

private:
    void Map(int fd)
    {
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            error_ = platform::SystemErrorText(errno);
            return;
        }
        size_ = static_cast<std::size_t>(info.st_size);
        // mmap refuses a zero length, so an empty file stays unmapped and reads as zero bytes with
        // no error.
        if (size_ > 0) {
            // The mapping is read-only and private; MAP_POPULATE asks for every page to be loaded
            // up front, since the whole file is read once.
            void* address = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (address == MAP_FAILED) {
                error_ = platform::SystemErrorText(errno);
                size_ = 0;
            } else {
                data_ = static_cast<const char*>(address);
            }
        }
    }

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::string error_; // empty when the file is mapped
};

namespace {

template <typename Reader>
PackageReadResult ReadMapped(const std::string& path, Reader read)
{
    // The mapping lives only for this call, so read must not keep views into the bytes after it
    // returns.
    const MappedFile file(path);
    if (!file.Error().empty())
        return {PackageReadStatus::CannotOpen, 0, file.Error()};
    return read(file.Bytes());
}

} // namespace

PackageWriteResult SavePackageFile(const std::string& path, const Package& package, const ZlibApi& zlib)
{
    std::string bytes;
    auto result = WritePackage(package, zlib, bytes);
    if (!result)
        return result;
    return WriteBytes(path, bytes);
}

PackageWriteResult SaveSelfExtractingPackage(const std::string& path, const Package& package,
                                             std::string_view installerStub, const ZlibApi& zlib)
{
    std::string bytes;
    auto result = WriteSelfExtractingPackage(package, installerStub, zlib, bytes);
    if (!result)
        return result;
    result = WriteBytes(path, bytes);
    if (result)
        MarkExecutable(path);
    return result;
}

PackageWriteResult SaveStreamedPackage(const std::string& path, const Package& header,
                                       const std::vector<PackageSource>& sources,
                                       std::optional<std::string_view> installerStub, const ZlibApi& zlib,
                                       std::unique_ptr<PackageOnDisk>* readBack, std::size_t* failedSource,
                                       BuildProgress* progress)
{
    // This is checked before the target is touched, so a stub that is too large leaves nothing
    // behind.
    if (installerStub && installerStub->size() > kMaxFileSize)
        return {PackageWriteStatus::DoesNotFit, 0, "the installer program file is too large"};
    // Writes go to a replacement that takes the path's place only on Commit, so every early return
    // below leaves the old file as it was.
    platform::ReplacementFile file(path, platform::ReplacementFile::StaleTemporaries::Clear,
                                   platform::AtSymbolicLink::WriteThrough);
    const int fd = file.Descriptor();
    if (fd < 0)
        return {PackageWriteStatus::CannotWrite, 0, file.Error()};
    // The stub is written first, even when it is empty. Its size is passed to StreamPackage as the
    // position where the package begins in the file.
    const std::string_view stub = installerStub.value_or(std::string_view());
    if (!platform::WriteAll(fd, stub))
        return {PackageWriteStatus::CannotWrite, 0, platform::SystemErrorText(errno)};
    PackageLayout layout;
    auto result = StreamPackage(header, sources, zlib, fd, stub.size(), file.StagingFolder(), layout, failedSource,
                                progress);
    if (!result)
        return result;
    if (installerStub) {
        std::string offset;
        // The package offset is written least significant byte first, the trailer that
        // OpenPackageListing reads back: a 70000-byte stub gives bytes 70 11 01 00 in hex.
        for (int i = 0; i < 4; ++i)
            offset.push_back(static_cast<char>((stub.size() >> (8 * i)) & 0xFF));
        if (!platform::WriteAll(fd, offset))
            return {PackageWriteStatus::CannotWrite, 0, platform::SystemErrorText(errno)};
    }
    // A descriptor of its own, for reading only, outlives the commit, which
    // closes the one written through: nothing keeps the file open for writing,
    // so a self-extracting package can be run at once.
    const int kept = readBack != nullptr ? ::open(file.ReopenPath().c_str(), O_RDONLY | O_CLOEXEC) : -1;
    std::string error;
    // A failed commit also closes the read-back descriptor, so it does not leak, and the old file
    // stays in place.
    if (!file.Commit(&error)) {
        if (kept >= 0)
            ::close(kept);
        return {PackageWriteStatus::CannotWrite, 0, error};
    }
    // Only the self-extracting form is made executable.
    if (installerStub)
        MarkExecutable(path);
    if (readBack != nullptr)
        *readBack = kept >= 0 ? std::make_unique<PackageOnDisk>(kept, std::move(layout)) : nullptr;
    return {};
}

PackageReadResult LoadPackageFile(const std::string& path, const ZlibApi& zlib, Package& package)
{
    // The lambda parses the mapped bytes while the mapping is still alive.
    return ReadMapped(path, [&](std::string_view bytes) { return ReadPackage(bytes, zlib, package); });
}

PackageReadResult LoadSelfExtractingPackage(const std::string& path, const ZlibApi& zlib, Package& package)
{
    return ReadMapped(path, [&](std::string_view bytes) { return ReadSelfExtractingPackage(bytes, zlib, package); });
}

PackageReadResult OpenPackageListing(const std::string& path, bool selfExtracting, Package& listing,
                                     std::unique_ptr<PackageOnDisk>& opened)
{
    std::string problem;
    const int fd = platform::OpenRegularFile(path, platform::kMaxPackageFileSize, &problem);
    if (fd < 0)
        return {PackageReadStatus::CannotOpen, 0, problem};
    // Until the descriptor is handed to PackageOnDisk, every failure returns through fail, which
    // closes it.
    auto fail = [fd](PackageReadResult result) {
        ::close(fd);
        return result;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail({PackageReadStatus::CannotOpen, 0, platform::SystemErrorText(errno)});
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t start = 0;
    std::uint64_t length = fileSize;
    if (selfExtracting) {
        // The last four bytes are read as the package offset. A file under four bytes gets an
        // empty cursor and offset 0, and FindAttachedPackage then reports NotAPackage.
        FileCursor tail(fd, fileSize >= 4 ? fileSize - 4 : 0, fileSize >= 4 ? 4 : 0);
        std::int32_t offset = 0;
        if (fileSize >= 4 && !tail.ReadI32(offset))
            return fail({PackageReadStatus::CannotOpen, 0, tail.Error()});
        if (auto found = FindAttachedPackage(fileSize, static_cast<std::uint32_t>(offset), start, length); !found)
            return fail(found);
    }
    // The cursor is limited to the package, so the listing reader sees neither the stub before it
    // nor the offset after it.
    FileCursor cursor(fd, start, length);
    Package read;
    std::vector<StoredData> stored;
    if (auto result = ReadPackageListing(cursor, read, stored); !result)
        return fail(result);
    PackageLayout layout;
    layout.Compressed = read.IsCompressed();
    // Data offsets in the listing count from the package start. Adding start turns them into
    // positions in the whole file, which is where PackageOnDisk reads them.
    for (std::size_t i = 0; i < stored.size(); ++i)
        layout.Files.push_back({read.Files[i].Name, stored[i].Size, start + stored[i].Offset, stored[i].StoredLength});
    // Ownership of fd passes here, and no later path closes it.
    opened = std::make_unique<PackageOnDisk>(fd, std::move(layout));
    listing = std::move(read);
    return {};
}

PackageReadResult OpenPackageFile(const std::string& path, bool selfExtracting, const ZlibApi& zlib, Package& listing,
                                  std::unique_ptr<PackageOnDisk>& opened)
{
    Package read;
    std::unique_ptr<PackageOnDisk> file;
    if (auto result = OpenPackageListing(path, selfExtracting, read, file); !result)
        return result;
    // The listing and file are handed out only once every file is checked whole. On failure, the
    // local unique_ptr closes the file.
    if (auto whole = file->CheckEveryFile(zlib); !whole)
        return whole;
    listing = std::move(read);
    opened = std::move(file);
    return {};
}

OpenedPackage::OpenedPackage() = default;
OpenedPackage::~OpenedPackage() = default;

PackageReadResult OpenedPackage::OpenSelfExtracting(const std::string& path)
{
    // The old listing and file are dropped first, so a failed open leaves both empty.
    listing_ = {};
    file_.reset();
    return OpenPackageListing(path, true, listing_, file_);
}

PackageReadResult OpenedPackage::StreamFile(std::size_t index, const ZlibApi& zlib, FileBuffers& buffers,
                                            const PieceSink& sink) const
{
    // file_ must be set, which takes a successful OpenSelfExtracting.
    return file_->StreamFile(index, zlib, buffers, sink);
}

PackageReadResult OpenedPackage::CheckEveryFile(const ZlibApi& zlib) const
{
    // With nothing open there is nothing to check, and the result is success.
    return file_ != nullptr ? file_->CheckEveryFile(zlib) : PackageReadResult{};
}

} // namespace package
