/*
 * Builds the 256-entry palette at compile time. Each entry takes the game palette's three 6-bit
 * components, widens them to 8 bits and reorders them blue, green, red, except for fixed black and
 * white entries. The static_assert fails the build if any component exceeds 63.
 */
#include "utility/built_in_palette.h"

namespace corvisk {
namespace {

// The games' palette file as it is delivered: red, green, blue of 0-63 each.
constexpr uint8_t kGamePalette[768] = {
#include "game_palette_bytes.inc"
};

constexpr bool AllSixBit()
{
    for (uint8_t value : kGamePalette)
        if (value > 63)
            return false;
    return true;
}
static_assert(AllSixBit(), "the game palette holds 6-bit components");

constexpr uint8_t Widen(uint8_t sixBits)
{
    // Scales 0-63 onto 0-255 with truncation: 63 gives 255, and 32 gives 8160 / 63 = 129.
    return static_cast<uint8_t>(sixBits * 255 / 63);
}

constexpr PaletteEntry kBlack{0, 0, 0, 0};
constexpr PaletteEntry kWhite{255, 255, 255, 0};

constexpr PaletteEntry Entry(int index)
{
    if (index == 0 || (index >= 243 && index <= 245))
        return kBlack;
    if (index <= 10 || index == 242 || index >= 246)
        return kWhite;
    const uint8_t* rgb = kGamePalette + index * 3;
    // The game bytes run red, green, blue; the entry wants blue first.
    return PaletteEntry{Widen(rgb[2]), Widen(rgb[1]), Widen(rgb[0]), 0};
}

constexpr Palette MakePalette()
{
    Palette palette{};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = Entry(i);
    return palette;
}

constexpr Palette kBuiltInPalette = MakePalette();

} // namespace

const Palette& BuiltInPalette()
{
    return kBuiltInPalette;
}

} // namespace corvisk
