#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The one cursor every reader of the tool set's binary files parses with: it
// reads little-endian numbers and runs of bytes from memory. Every read checks
// what remains first; a read that does not fit fails, reads nothing and leaves
// the cursor where it was.
class ByteReader {
public:
    // A start past the end starts at the end.
    explicit ByteReader(std::string_view bytes, std::size_t position = 0)
        : bytes_(bytes), position_(position <= bytes.size() ? position : bytes.size())
    {
    }

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }

    bool ReadU8(std::uint8_t& value) { return ReadLittleEndian(value); }
    bool ReadU16(std::uint16_t& value) { return ReadLittleEndian(value); }
    bool ReadU32(std::uint32_t& value) { return ReadLittleEndian(value); }
    bool ReadI16(std::int16_t& value) { return ReadSigned<std::uint16_t>(value); }
    bool ReadI32(std::int32_t& value) { return ReadSigned<std::uint32_t>(value); }

    // A view of the next count bytes, valid while the underlying bytes live.
    bool ReadBytes(std::size_t count, std::string_view& bytes)
    {
        if (Remaining() < count)
            return false;
        bytes = bytes_.substr(position_, count);
        position_ += count;
        return true;
    }

    bool ReadBytes(std::size_t count, std::vector<std::uint8_t>& bytes)
    {
        std::string_view view;
        if (!ReadBytes(count, view))
            return false;
        const auto* first = reinterpret_cast<const std::uint8_t*>(view.data());
        bytes.assign(first, first + count);
        return true;
    }

    // The bytes up to a zero byte, which is consumed but not kept. Fails when
    // no zero byte follows.
    bool ReadZeroTerminated(std::string& text)
    {
        if (AtEnd())
            return false;
        const void* zero = std::memchr(bytes_.data() + position_, 0, Remaining());
        if (zero == nullptr)
            return false;
        const auto length = static_cast<std::size_t>(static_cast<const char*>(zero) - (bytes_.data() + position_));
        text.assign(bytes_.data() + position_, length);
        position_ += length + 1;
        return true;
    }

    bool Skip(std::size_t count)
    {
        if (Remaining() < count)
            return false;
        position_ += count;
        return true;
    }

private:
    template <typename T>
    bool ReadLittleEndian(T& value)
    {
        if (Remaining() < sizeof(T))
            return false;
        T result = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            result = static_cast<T>(result | static_cast<T>(static_cast<T>(static_cast<std::uint8_t>(bytes_[position_ + i])) << (8 * i)));
        value = result;
        position_ += sizeof(T);
        return true;
    }

    template <typename Unsigned, typename Signed>
    bool ReadSigned(Signed& value)
    {
        Unsigned raw = 0;
        if (!ReadLittleEndian(raw))
            return false;
        value = static_cast<Signed>(raw);
        return true;
    }

    std::string_view bytes_;
    std::size_t position_;
};

} // namespace core
