#include "utility/colour_match.h"

#include "utility/built_in_palette.h"

namespace corvisk {

uint8_t SearchPalette(int red, int green, int blue)
{
    const Palette& palette = BuiltInPalette();
    int bestDistance = 768;
    int bestIndex = 255;
    for (int i = kFirstSearchedEntry; i <= kLastSearchedEntry; ++i) {
        const PaletteEntry& entry = palette[static_cast<size_t>(i)];
        const int distance =
            (std::abs(entry.red - red) + std::abs(entry.green - green) + std::abs(entry.blue - blue)) / 3;
        if (distance == 0)
            return static_cast<uint8_t>(i);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = i;
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

ColourMatcher::ColourMatcher()
    : found555_(new uint8_t[1 << 15]()), found565_(new uint8_t[1 << 16]())
{
}

// One byte per 24-bit colour, zero-filled by the system on first touch, so
// only the pages of colours that occur cost memory. Without the memory every
// colour is searched each time, with the same results.
void ColourMatcher::AllocateFound24()
{
    if (found24Failed_)
        return;
    found24_.reset(static_cast<uint8_t*>(std::calloc(size_t{1} << 24, 1)));
    found24Failed_ = !found24_;
}

ColourMatcher& TheColourMatcher()
{
    static ColourMatcher matcher;
    return matcher;
}

} // namespace corvisk
