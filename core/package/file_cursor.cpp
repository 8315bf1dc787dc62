/*
 * Reads a window of an open descriptor with pread, which leaves the descriptor's own offset alone.
 * Fill keeps one buffer, starting at bufferPosition_, that covers the bytes a read needs. The
 * typed reads go through ReadBytes and build numbers byte by byte, lowest byte first. Skip only
 * moves position_, so a later read that still lands inside the buffer needs no system call.
 */
#include "file_cursor.h"

#include "platform/file_io.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace package {

namespace {

// The smallest run Fill reads, unless less of the window remains.
constexpr std::size_t kRun = 64 * 1024;

} // namespace

FileCursor::FileCursor(int fd, std::uint64_t start, std::uint64_t length) : fd_(fd), start_(start), length_(length) {}

// Makes the next count bytes lie in the buffer.
bool FileCursor::Fill(std::size_t count)
{
    if (Remaining() < count)
        return false;
    // A read lying wholly inside the current buffer, even after a Skip, needs no system call.
    if (position_ >= bufferPosition_ && position_ + count <= bufferPosition_ + buffer_.size())
        return true;
    // For example, 10 bytes with 1 MiB left reads 64 KiB, 100 KiB reads 100 KiB, and 10 bytes with
    // 30 left reads 30.
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, kRun), Remaining()));
    buffer_.resize(want);
    std::size_t done = 0;
    while (done < want) {
        const ssize_t got = ::pread(fd_, buffer_.data() + done, want - done,
                                    static_cast<off_t>(start_ + position_ + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A zero return means the file ended before the window did; it is reported as EIO.
        // Clearing the buffer keeps partly read bytes from counting as buffered.
        if (got <= 0) {
            error_ = platform::SystemErrorText(got == 0 ? EIO : errno);
            buffer_.clear();
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    bufferPosition_ = position_;
    return true;
}

template <typename T>
bool FileCursor::ReadLittleEndian(T& value)
{
    std::string_view bytes;
    if (!ReadBytes(sizeof(T), bytes))
        return false;
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        number |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    value = static_cast<T>(number);
    return true;
}

bool FileCursor::ReadU8(std::uint8_t& value)
{
    return ReadLittleEndian(value);
}

template <typename Unsigned, typename Signed>
bool FileCursor::ReadSigned(Signed& value)
{
    Unsigned bits = 0;
    if (!ReadLittleEndian(bits))
        return false;
    // Conversion keeps the bits, so 0xFFFE gives -2.
    value = static_cast<Signed>(bits);
    return true;
}

bool FileCursor::ReadI16(std::int16_t& value)
{
    return ReadSigned<std::uint16_t>(value);
}

bool FileCursor::ReadI32(std::int32_t& value)
{
    return ReadSigned<std::uint32_t>(value);
}

bool FileCursor::ReadBytes(std::size_t count, std::string_view& bytes)
{
    if (!Fill(count))
        return false;
    // Fill can replace the buffer, so this view lasts only until the next read.
    bytes = std::string_view(buffer_).substr(static_cast<std::size_t>(position_ - bufferPosition_), count);
    position_ += count;
    return true;
}

bool FileCursor::Skip(std::uint64_t count)
{
    if (Remaining() < count)
        return false;
    position_ += count;
    return true;
}

} // namespace package
