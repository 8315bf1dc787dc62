#pragma once

#include "core/media/bitmap.h"
#include "core/media/game_palette.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// A Windows bitmap file (".bmp") in memory: its two headers, its colour
// table and its pixel block as stored.
struct BitmapFileRecord {
    // File header (14 bytes).
    uint16_t type = 0x4D42; // "BM"
    uint32_t fileSize = 0;
    uint32_t pixelOffset = 0;
    // Information header (40 bytes; later header forms are longer).
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0; // positive: the bottom row is stored first
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t horizontalPixelsPerMetre = 2834;
    int32_t verticalPixelsPerMetre = 2834;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
    // 4 bytes per entry: blue, green, red, reserved.
    std::vector<uint8_t> colourTable;
    // |height| rows of the padded row size, in the file's order.
    std::vector<uint8_t> pixelBlock;
};

enum class BitmapFileProblem {
    None,
    NotABitmap,
    IncompleteHeader,
    UnsupportedDepth,
    UnsupportedSize,
    TooManyColours,
    ColourTableOutsideFile,
    UnsupportedCompressionRle4,
    UnsupportedCompressionRle8,
    PixelOffsetOutsideFile,
    PixelBlockOutsideFile,
    IndexOutsideColourTable,
};

// The reason as the message after "Error loading '<file>': " gives it.
std::string BitmapFileProblemText(BitmapFileProblem problem);

// Reads a bitmap file of 8 or 24 bits per pixel, uncompressed. Every size,
// count and offset is checked against the file before anything is allocated.
BitmapFileProblem ParseBitmapFile(std::string_view bytes, BitmapFileRecord& record);

// The file's bytes for a record filled by BitmapRecordFromImage.
std::string SerializeBitmapFile(const BitmapFileRecord& record);

// Turns a read record into an image. An 8-bit file's colours are matched to
// the game palette by matchColour (red + green * 256 + blue * 65536 to an
// index), once for every index used; the image is top-down. A 24-bit file
// keeps its pixel block as image type 4 (bottom row first, padded rows).
using ColourMatcher = std::function<uint8_t(uint32_t)>;
Bitmap ImageFromBitmapRecord(const BitmapFileRecord& record, const ColourMatcher& matchColour);

// Fills a record for an image: 8-bit images as 8-bit files with the game
// palette as colour table, 15- and 16-bit images as 24-bit files, 24-bit
// images as they are. False for other depths or a size of 0.
bool BitmapRecordFromImage(const Bitmap& image, const GamePalette& palette, BitmapFileRecord& record);

} // namespace media
