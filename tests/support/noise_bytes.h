#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace packagertest {

// Bytes zlib cannot make smaller (xorshift), so that compressing many of them
// takes a while and a stored copy is as long as the bytes.
inline std::string Noise(std::size_t length)
{
    std::string bytes(length, '\0');
    std::uint64_t seed = 88172645463325252ull;
    for (std::size_t i = 0; i < length; i += 8) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::memcpy(bytes.data() + i, &seed, std::min<std::size_t>(8, length - i));
    }
    return bytes;
}

} // namespace packagertest
