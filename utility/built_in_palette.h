#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvisk {

// One colour of the built-in palette in the order of a device-independent
// bitmap's colour table.
struct PaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

using Palette = std::array<PaletteEntry, 256>;

// The game palette with the library's fixed entries: 0 black, 1-10 white,
// 11-241 the games' colours widened from 6 to 8 bits, 242 white, 243-245
// black, 246-255 white.
const Palette& BuiltInPalette();

// The first and last entry a colour search may give.
inline constexpr int kFirstSearchedEntry = 11;
inline constexpr int kLastSearchedEntry = 242;

} // namespace corvisk
