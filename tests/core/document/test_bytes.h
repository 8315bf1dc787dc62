#pragma once

// Little helpers to spell out file bytes in tests, independent of the writers.

#include <cstdint>
#include <string>
#include <vector>

namespace testbytes {

inline std::string U8(unsigned value)
{
    return std::string(1, static_cast<char>(value & 0xFF));
}

inline std::string LE16(int value)
{
    const auto raw = static_cast<std::uint16_t>(value);
    return U8(raw & 0xFF) + U8(raw >> 8);
}

inline std::string LE32(std::int64_t value)
{
    const auto raw = static_cast<std::uint32_t>(value);
    return LE16(static_cast<int>(raw & 0xFFFF)) + LE16(static_cast<int>(raw >> 16));
}

// A text followed by its zero byte.
inline std::string Z(const std::string& text)
{
    return text + std::string(1, '\0');
}

inline std::string Chunk(const std::string& tag, const std::string& payload)
{
    return tag + LE32(static_cast<std::int64_t>(payload.size())) + payload;
}

inline std::vector<std::uint8_t> Pixels(const std::string& bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace testbytes
