#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace package {

// A cursor over part of an open file, with the reads of core::ByteReader: it
// reads the part from its start in small runs through a buffer of its own,
// and skips what it need not look at, so memory holds a run, never the part.
// A read that does not fit the part fails and reads nothing; a read the
// system refuses fails too and leaves its text in Error().
class FileCursor {
public:
    // The length bytes of fd from start; fd stays the caller's.
    FileCursor(int fd, std::uint64_t start, std::uint64_t length);

    std::uint64_t Position() const { return position_; }
    std::uint64_t Remaining() const { return length_ - position_; }
    const std::string& Error() const { return error_; }

    bool ReadU8(std::uint8_t& value);
    bool ReadI16(std::int16_t& value);
    bool ReadI32(std::int32_t& value);
    // A view of the next count bytes, valid until the next read.
    bool ReadBytes(std::size_t count, std::string_view& bytes);
    bool Skip(std::uint64_t count);

private:
    bool Fill(std::size_t count);
    template <typename T>
    bool ReadLittleEndian(T& value);
    template <typename Unsigned, typename Signed>
    bool ReadSigned(Signed& value);

    const int fd_;
    const std::uint64_t start_;
    const std::uint64_t length_;
    std::uint64_t position_ = 0;       // from start_
    std::uint64_t bufferPosition_ = 0; // where buffer_ starts, from start_
    std::string buffer_;
    std::string error_;
};

} // namespace package
