/*
 * Out-of-line reads for document::ByteReader. Each one checks Remaining before it touches bytes_,
 * so a short read fails with position_ and its output left unchanged. Numbers are assembled low
 * byte first.
 */
#include "byte_reader.h"

#include <cstring>

namespace document {

bool ByteReader::ReadU8(std::uint8_t& value)
{
    if (Remaining() < 1)
        return false;
    value = static_cast<std::uint8_t>(bytes_[position_]);
    ++position_;
    return true;
}

bool ByteReader::ReadI16(std::int16_t& value)
{
    if (Remaining() < 2)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_);
    // The two bytes are joined as unsigned and then cast, so FE FF gives 0xFFFE, which is -2.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    position_ += 2;
    return true;
}

bool ByteReader::ReadI32(std::int32_t& value)
{
    if (Remaining() < 4)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_);
    // Each byte is widened to 32 bits before its shift, so the shift by 24 stays in unsigned
    // range; 01 00 00 80 gives 0x80000001, a negative int32.
    const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    value = static_cast<std::int32_t>(raw);
    position_ += 4;
    return true;
}

bool ByteReader::ReadBytes(std::size_t count, std::string_view& bytes)
{
    if (Remaining() < count)
        return false;
    bytes = bytes_.substr(position_, count);
    position_ += count;
    return true;
}

bool ByteReader::ReadBytes(std::size_t count, std::vector<std::uint8_t>& bytes)
{
    // The check comes before assign, so a failed read leaves the vector as it was.
    if (Remaining() < count)
        return false;
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes_.data() + position_);
    bytes.assign(first, first + count);
    position_ += count;
    return true;
}

bool ByteReader::ReadZeroTerminated(std::string& text)
{
    // At the end Remaining is 0 and the search finds nothing, so the read fails. On success
    // position_ moves one past the zero.
    const void* zero = std::memchr(bytes_.data() + position_, 0, Remaining());
    if (zero == nullptr)
        return false;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(zero) - (bytes_.data() + position_));
    text.assign(bytes_.data() + position_, length);
    position_ += length + 1;
    return true;
}

bool ByteReader::Skip(std::size_t count)
{
    if (Remaining() < count)
        return false;
    position_ += count;
    return true;
}

} // namespace document
