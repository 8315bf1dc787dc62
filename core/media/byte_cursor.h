/*
 * Reads little-endian integers from a string_view and appends them to a string. ByteCursor keeps
 * only a view and a position. Each read checks the bytes left before moving the position, so a
 * failed read consumes nothing. The signed reads take the unsigned value and reinterpret its bits.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace media {

// Reads little-endian numbers from a byte buffer. Every read checks the bytes
// left first; a read past the end fails and leaves the position unchanged.
class ByteCursor {
public:
    // A start position past the end is clamped to the end. Position 10 on a 4-byte buffer becomes
    // 4, leaving Remaining at 0.
    explicit ByteCursor(std::string_view bytes, size_t position = 0)
        : bytes_(bytes), position_(position <= bytes.size() ? position : bytes.size()) {}

    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }

    bool ReadU8(uint8_t& value) { return ReadLittleEndian(value); }
    bool ReadU16(uint16_t& value) { return ReadLittleEndian(value); }
    bool ReadU32(uint32_t& value) { return ReadLittleEndian(value); }
    bool ReadI16(int16_t& value)
    {
        uint16_t raw = 0;
        if (!ReadU16(raw))
            return false;
        // The 16 bits are reinterpreted as two's complement, so 0xFFFF reads as -1.
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool ReadI32(int32_t& value)
    {
        uint32_t raw = 0;
        if (!ReadU32(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }

private:
    template <typename T>
    bool ReadLittleEndian(T& value)
    {
        if (Remaining() < sizeof(T))
            return false;
        T result = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            result |= static_cast<T>(static_cast<T>(static_cast<uint8_t>(bytes_[position_ + i])) << (8 * i));
        value = result;
        position_ += sizeof(T);
        return true;
    }

    std::string_view bytes_;
    size_t position_;
};

// Appends little-endian numbers to a byte string.
inline void AppendU16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void AppendU32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace media
