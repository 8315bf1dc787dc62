#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace corvisk {

// Packed device-independent bitmaps as the clipboard carries them: a 40-byte
// information header, then (8-bit) a colour table of 256 blue, green, red, 0
// entries, then the pixel rows, each padded to a multiple of 4 bytes.

inline constexpr size_t kInfoHeaderSize = 40;
inline constexpr size_t kColourTableSize = 1024;

using DibBlock = std::vector<uint8_t>;

// Builds a block of 40 + stride x height + 1024 bytes: the header with a
// positive height (bottom row stored first), the colour table for 8 bits per
// pixel (else 1024 zero bytes after the rows), and the rows. fillRow receives
// the image row (0 = top) and the stored row to fill; it starts zeroed.
// colourTable (1024 bytes) is needed for 8 bits only. Nothing for sizes below
// 1 or too large.
std::optional<DibBlock> LayOutPackedDib(int bitsPerPixel, int width, int height, const uint8_t* colourTable,
                                        const std::function<void(int imageRow, uint8_t* storedRow)>& fillRow);

// The block for ImageType 1-3 top-down pixels: 8 bits with the built-in
// palette for type 1, 24 bits widened from the 16-bit words for types 2, 3.
std::optional<DibBlock> BuildPackedDib(int imageType, int width, int height, const uint8_t* pixels);

// Where the parts of a block lie, for the bitmaps the readers describe:
// no compression, 8 bits with a 40-byte header and a full colour table,
// or 16, 24 or 32 bits with the pixels right after the header.
struct DibLayout {
    int width = 0;
    int height = 0; // as stored: negative for top-down rows
    int bitsPerPixel = 0;
    size_t headerSize = 0;
    size_t pixelOffset = 0;
    size_t rowBytes = 0;
    size_t stride = 0;
};

// Reads the header; false when the block is too short for it or for its
// rows, when a side is 0 or beyond 32767, or when it is a bitmap of another kind.
bool DescribeDib(std::span<const uint8_t> block, DibLayout& layout);

// What a paste reports of the bitmap: 24 bits for 8-bit bitmaps (their
// pixels arrive as colours), the bitmap's own width and absolute height;
// false for a side of 0. A larger side than the pixel read takes is told, so
// that the caller can say so.
bool ReadDibInfo(std::span<const uint8_t> block, int16_t& bitsPerPixel, int32_t& width, int32_t& height);

// Copies the colour table after the header: the header's colours-used
// entries, or 2 to the power of its bits per pixel when that is 0; at most
// 256 entries (1024 bytes).
bool ReadDibPalette(std::span<const uint8_t> block, uint8_t* destination);

// Copies the rows, stored order, without gaps: 8-bit pixels as blue, green,
// red from the colour table, other depths as they are. A top-down bitmap
// gives no rows.
bool ReadDibPixels(std::span<const uint8_t> block, uint8_t* destination);

} // namespace corvisk
