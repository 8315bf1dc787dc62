/*
 * Converts raw pixel buffers between paletted, 555, 565 and bottom-up 24-bit BGR images.
 * ConvertPixels masks both types to their low byte and picks one converter. 16-bit words are read
 * and written little-endian, byte by byte. Components are packed by dropping low bits and unpacked
 * by appending zeros. Palette indices become words through a table built once per 16-bit type,
 * while 16- and 24-bit pixels headed for paletted form go to the ColourMatcher.
 */
#include "utility/pixel_conversion.h"

#include "utility/built_in_palette.h"
#include "utility/colour_match.h"
#include "utility/corvisk.h"

#include <array>
#include <cstring>
#include <vector>

namespace corvisk {
namespace {

uint16_t LoadWord(const uint8_t* p)
{
    // Byte by byte, so the result is the same on any host byte order and needs no alignment.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void StoreWord(uint8_t* p, uint16_t word)
{
    p[0] = static_cast<uint8_t>(word & 0xFF);
    p[1] = static_cast<uint8_t>(word >> 8);
}

uint16_t Pack(int destinationType, int red, int green, int blue)
{
    // For 555, red sits in bits 10-14, green in 5-9 and blue in 0-4. For example, (255, 128, 8)
    // packs to 0x7E01 as 555 and to 0xFC01 as 565, where green keeps 6 bits.
    if (destinationType == kImage555)
        return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

struct Components {
    int red;
    int green;
    int blue;
};

Components Unpack(int sourceType, uint16_t word)
{
    if (sourceType == kImage555)
        return {((word >> 10) & 31) << 3, ((word >> 5) & 31) << 3, (word & 31) << 3};
    return {((word >> 11) & 31) << 3, ((word >> 5) & 63) << 2, (word & 31) << 3};
}

using WordTable = std::array<uint16_t, 256>;

WordTable MakePaletteWords(int destinationType)
{
    WordTable words{};
    const Palette& palette = BuiltInPalette();
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = Pack(destinationType, palette[i].red, palette[i].green, palette[i].blue);
    return words;
}

const WordTable& PaletteWords(int destinationType)
{
    static const WordTable words555 = MakePaletteWords(kImage555);
    static const WordTable words565 = MakePaletteWords(kImage565);
    // Any type other than 555 gets the 565 table; the first call builds both tables.
    return destinationType == kImage555 ? words555 : words565;
}

size_t PixelCount(int width, int height)
{
    // Multiplied in size_t so that a large width times height does not overflow int.
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

bool IsSixteenBit(int type)
{
    return type == kImage555 || type == kImage565;
}

} // namespace

void ConvertPalettedTo16Bit(int width, int height, int destinationType, const uint8_t* source,
                            uint8_t* destination)
{
    const WordTable& words = PaletteWords(destinationType);
    const size_t count = PixelCount(width, height);
    for (size_t i = 0; i < count; ++i)
        StoreWord(destination + i * 2, words[source[i]]);
}

void Convert16BitToPaletted(int width, int height, int sourceType, const uint8_t* source, uint8_t* destination,
                            ColourMatcher& matcher)
{
    const size_t count = PixelCount(width, height);
    if (sourceType == kImage555)
        matcher.Match555(source, count, destination);
    else
        matcher.Match565(source, count, destination);
}

void Convert16BitTo16Bit(int width, int height, int sourceType, int destinationType, const uint8_t* source,
                         uint8_t* destination)
{
    const size_t count = PixelCount(width, height);
    for (size_t i = 0; i < count; ++i) {
        const Components c = Unpack(sourceType, LoadWord(source + i * 2));
        StoreWord(destination + i * 2, Pack(destinationType, c.red, c.green, c.blue));
    }
}

void Convert24BitToPaletted(int width, int height, const uint8_t* source, uint8_t* destination,
                            ColourMatcher& matcher)
{
    // Rows are stored bottom-up; they are matched top-down, as one stream.
    const int64_t stride = Stride24(width);
    // One run per row: destination row y reads stored row height - 1 - y, stepping by the padded
    // stride. For example, width 5 has 15 pixel bytes in a 16-byte stored row.
    std::vector<PixelRun> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = {source + (height - 1 - y) * stride,
                                        destination + static_cast<size_t>(y) * static_cast<size_t>(width),
                                        static_cast<size_t>(width)};
    matcher.MatchRuns(PixelForm::Bgr24, rows.data(), rows.size());
}

void Convert24BitTo16Bit(int width, int height, int destinationType, const uint8_t* source, uint8_t* destination)
{
    const int64_t stride = Stride24(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = source + (height - 1 - y) * stride;
        uint8_t* out = destination + static_cast<size_t>(y) * static_cast<size_t>(width) * 2;
        for (int x = 0; x < width; ++x, row += 3, out += 2)
            StoreWord(out, Pack(destinationType, row[2], row[1], row[0]));
    }
}

void ConvertPixels(int width, int height, int sourceType, const uint8_t* source, int destinationType,
                   uint8_t* destination, ColourMatcher& matcher)
{
    if (width <= 0 || height <= 0 || !source || !destination)
        return;
    sourceType &= 0xFF;
    destinationType &= 0xFF;
    // No branch writes 24-bit output, so a 24-bit destination falls through and nothing is
    // written.
    if (destinationType == kImagePaletted) {
        if (sourceType == kImagePaletted)
            std::memcpy(destination, source, PixelCount(width, height));
        else if (IsSixteenBit(sourceType))
            Convert16BitToPaletted(width, height, sourceType, source, destination, matcher);
        else if (sourceType == kImage24Bit)
            Convert24BitToPaletted(width, height, source, destination, matcher);
    } else if (IsSixteenBit(destinationType)) {
        if (sourceType == kImagePaletted)
            ConvertPalettedTo16Bit(width, height, destinationType, source, destination);
        else if (sourceType == destinationType)
            std::memcpy(destination, source, PixelCount(width, height) * 2);
        else if (IsSixteenBit(sourceType))
            Convert16BitTo16Bit(width, height, sourceType, destinationType, source, destination);
        else if (sourceType == kImage24Bit)
            Convert24BitTo16Bit(width, height, destinationType, source, destination);
    }
}

} // namespace corvisk
