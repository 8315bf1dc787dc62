#pragma once

#include "core/media/bitmap.h"

#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace mediatest {

// Bytes written as numbers, for exact file layouts.
inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

inline void PutU16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

inline void PutU32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xFF));
}

inline std::vector<uint8_t> Pixels(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (const int value : values)
        out.push_back(static_cast<uint8_t>(value));
    return out;
}

// Pixel bytes of little-endian 16-bit words.
inline std::vector<uint8_t> Words(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> out;
    for (const uint16_t word : words) {
        out.push_back(uint8_t(word & 0xFF));
        out.push_back(uint8_t(word >> 8));
    }
    return out;
}

inline media::Bitmap Image(int16_t depth, int16_t width, int16_t height, std::vector<uint8_t> pixels)
{
    media::Bitmap image;
    image.SetBitsPerPixel(depth);
    image.SetWidth(width);
    image.SetHeight(height);
    image.SetPixelArray(std::move(pixels));
    return image;
}

// The folder of the games' palette file in the source tree.
inline std::string GamePaletteFolder()
{
    return std::filesystem::path(DROVANE_GAME_PALETTE_FILE).parent_path().string();
}

// A file of the given bytes in the test's sandbox folder; gives its path.
inline std::string WriteSandboxFile(const std::string& name, const std::string& bytes)
{
    const std::string path = testsupport::SandboxPath(name);
    EXPECT_TRUE(platform::WriteFileAtomically(path, bytes)) << path;
    return path;
}

inline std::string ReadBack(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

} // namespace mediatest
