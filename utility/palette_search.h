#pragma once

#include <cstdint>
#include <vector>

namespace corvisk {

// The search of the built-in palette over entries 11 to 242: the first entry
// whose summed difference, divided by 3, is 0, else the nearest (ties to the
// lower index). It reads only the entries that can be the nearest to a colour
// of the colour's part of the colour cube (palette_cells.cpp).
uint8_t SearchPalette(int red, int green, int blue);

// The same search over every entry, with the widest vector unit the processor has.
uint8_t SearchEveryEntry(int red, int green, int blue);

// The same search one entry at a time, as the rule reads; tests compare the
// vector forms with it.
uint8_t SearchPaletteInOrder(int red, int green, int blue);

// Every vector form of the search this processor can run, the one
// SearchPalette uses first; for tests.
using PaletteSearchForm = uint8_t (*)(int red, int green, int blue);
std::vector<PaletteSearchForm> PaletteSearchForms();

// Every vector form of the search by parts of the cube this processor can
// run, the one SearchPalette uses first; for tests.
std::vector<PaletteSearchForm> PaletteCellSearchForms();

} // namespace corvisk
