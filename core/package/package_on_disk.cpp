/*
 * Reads the data of each listed file from an open package descriptor, one piece at a time.
 * StreamFile builds a PieceSource that fills a reused buffer with pread. Each read gives its own
 * position, so several threads can share the descriptor. Stored files go to the sink as they are
 * read; compressed ones pass through DecompressInPieces and the same outcome checks as the
 * in-memory reader. ReadFile and CheckEveryFile are both built on StreamFile.
 */
#include "package_on_disk.h"

#include "compression.h"
#include "platform/file_io.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <unistd.h>

namespace package {

namespace {

// Reads the next piece of length bytes from offset on, at most kPieceSize
// of them: done counts what was read before.
bool ReadPiece(int fd, std::uint64_t offset, std::size_t length, std::size_t& done, std::string& piece)
{
    // Each call reads the smaller of what remains and kPieceSize. The loop goes on through short
    // reads and retries after EINTR.
    piece.resize(std::min(length - done, kPieceSize));
    std::size_t filled = 0;
    while (filled < piece.size()) {
        const ssize_t got = ::pread(fd, piece.data() + filled, piece.size() - filled,
                                    static_cast<off_t>(offset + done + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A read of zero bytes before the piece is full means the file now ends early; setting
            // EIO gives the caller an error text.
            if (got == 0)
                errno = EIO; // the file was cut short since it was written
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    done += filled;
    return true;
}

} // namespace

PackageOnDisk::PackageOnDisk(int fd, PackageLayout layout) : fd_(fd), layout_(std::move(layout)) {}

PackageOnDisk::~PackageOnDisk()
{
    if (fd_ >= 0)
        ::close(fd_);
}

PackageReadResult PackageOnDisk::ReadFile(std::size_t index, const ZlibApi& zlib, std::string& data) const
{
    FileBuffers buffers;
    std::string read;
    auto result = StreamFile(index, zlib, buffers, [&read](std::string_view piece) {
        read.append(piece);
        return true;
    });
    if (result)
        data = std::move(read);
    return result;
}

PackageReadResult PackageOnDisk::StreamFile(std::size_t index, const ZlibApi& zlib, FileBuffers& buffers,
                                             const PieceSink& sink) const
{
    // at() throws std::out_of_range for an index past the listing.
    const WrittenFile& file = layout_.Files.at(index);
    int readError = 0;
    std::size_t done = 0;
    // After all StoredLength bytes are handed out, an empty piece marks the end. A read error is
    // kept in readError, because errno may change before it is reported.
    const PieceSource source = [&](std::string_view& piece) {
        if (done == file.StoredLength) {
            piece = {};
            return true;
        }
        if (!ReadPiece(fd_, file.DataOffset, file.StoredLength, done, buffers.spare)) {
            readError = errno;
            return false;
        }
        piece = buffers.spare;
        return true;
    };
    try {
        // A file of size zero is done without any read.
        if (file.Size == 0)
            return {};
        if (!layout_.Compressed) {
            std::string_view piece;
            while (done < file.StoredLength) {
                if (!source(piece))
                    return {PackageReadStatus::CannotOpen, 0, platform::SystemErrorText(readError)};
                if (!sink(piece))
                    return {PackageReadStatus::SinkRefused, 0, {}};
            }
            return {};
        }
        const auto inflated = DecompressInPieces(zlib, source, file.Size, buffers.data, sink);
        if (inflated.sourceFailed)
            return {PackageReadStatus::CannotOpen, 0, platform::SystemErrorText(readError)};
        if (inflated.sinkFailed)
            return {PackageReadStatus::SinkRefused, 0, {}};
        // This rebuilds the StoredData that the listing reader would make, so the same outcome
        // checks and messages apply.
        StoredData stored;
        stored.Size = file.Size;
        stored.Compressed = true;
        stored.StoredLength = file.StoredLength;
        return DecompressionOutcome(inflated.zlibResult, inflated.produced, inflated.consumed, stored, index,
                                    file.Name);
    } catch (const std::bad_alloc&) {
        return {PackageReadStatus::TooLarge, 0, "there is not enough memory for the data of \"" + file.Name + "\""};
    }
}

PackageReadResult PackageOnDisk::CheckEveryFile(const ZlibApi& zlib) const
{
    return package::CheckEveryFile(layout_.Files.size(), [&](std::size_t index, FileBuffers& buffers) {
        // Each worker gets its own FileBuffers from CheckEveryFile, and the sink accepts and drops
        // every piece.
        return StreamFile(index, zlib, buffers, [](std::string_view) { return true; });
    });
}

} // namespace package
