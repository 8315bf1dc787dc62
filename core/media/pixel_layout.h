#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// Colour value red + green * 256 + blue * 65536, as MatchRGB and Pixels use it.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

// 16-bit words widened to 8-bit components by appending zero bits.
constexpr uint32_t ColourOf555(uint16_t word)
{
    return Rgb((word & 0x7C00u) >> 7, (word & 0x03E0u) >> 2, (word & 0x001Fu) << 3);
}

constexpr uint32_t ColourOf565(uint16_t word)
{
    return Rgb((word & 0xF800u) >> 8, (word & 0x07E0u) >> 3, (word & 0x001Fu) << 3);
}

// Bytes of one row of a bitmap file (and of image type 4), padded to 4 bytes.
constexpr size_t PaddedRowBytes(size_t rowBytes)
{
    return (rowBytes + 3) / 4 * 4;
}

// Bytes an image of the type and size holds: Width x Height x 1 or 2 for
// types 1-3, padded rows of Width x 3 bytes for type 4, 0 otherwise.
size_t PixelBytesFor(int imageType, int32_t width, int32_t height);

} // namespace media
