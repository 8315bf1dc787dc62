#pragma once

#include <cstdint>

namespace corvisk {

class ColourMatcher;

// Raw pixel conversions between the image types of corvisk.h. Types 1-3 are
// top-down rows without gaps; type 4 is bottom-up with rows padded to a
// multiple of 4 bytes. Components are cut to their top bits or widened by
// appending zero bits; colours for type 1 come from the matcher.

void ConvertPalettedTo16Bit(int width, int height, int destinationType, const uint8_t* source,
                            uint8_t* destination);
void Convert16BitToPaletted(int width, int height, int sourceType, const uint8_t* source, uint8_t* destination,
                            ColourMatcher& matcher);
void Convert16BitTo16Bit(int width, int height, int sourceType, int destinationType, const uint8_t* source,
                         uint8_t* destination);
void Convert24BitToPaletted(int width, int height, const uint8_t* source, uint8_t* destination,
                            ColourMatcher& matcher);
void Convert24BitTo16Bit(int width, int height, int destinationType, const uint8_t* source, uint8_t* destination);

// Dispatches on the pair of types (low 8 bits of each). A pair without a
// conversion, or a width or height below 1, writes nothing.
void ConvertPixels(int width, int height, int sourceType, const uint8_t* source, int destinationType,
                   uint8_t* destination, ColourMatcher& matcher);

// Bytes per row of a type-4 image: width x 3 rounded up to a multiple of 4.
inline int64_t Stride24(int width)
{
    return (int64_t{width} * 3 + 3) / 4 * 4;
}

} // namespace corvisk
