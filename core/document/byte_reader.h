#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace document {

// A cursor over bytes in memory. Every read checks what remains first; a read
// that does not fit fails, reads nothing and leaves the cursor where it was.
// Numbers are little-endian.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }

    bool ReadU8(std::uint8_t& value);
    bool ReadI16(std::int16_t& value);
    bool ReadI32(std::int32_t& value);
    // A view of the next count bytes, valid while the underlying bytes live.
    bool ReadBytes(std::size_t count, std::string_view& bytes);
    bool ReadBytes(std::size_t count, std::vector<std::uint8_t>& bytes);
    // The bytes up to a zero byte, which is consumed but not kept. Fails when
    // no zero byte follows.
    bool ReadZeroTerminated(std::string& text);
    bool Skip(std::size_t count);

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

} // namespace document
