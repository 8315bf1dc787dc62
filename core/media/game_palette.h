#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace media {

// The game palette as the programs hold it: 256 entries of red, green, blue,
// each widened from the 6-bit values of "Raw.pal" to 0-255.
using GamePalette = std::array<uint8_t, 768>;

// Sets the palette file to "Raw.pal" in the running program's folder.
void InitialisePalettePath();
// Sets the palette file to "Raw.pal" in the given folder.
void InitialisePalettePath(const std::string& programFolder);
const std::string& PaletteFile();

// Reads the palette file into CreaturesPalette. When the file is missing it
// says so in a message box and leaves CreaturesPalette as it was.
void LoadCreaturesPalette();

// All zero until LoadCreaturesPalette has read the file.
const GamePalette& CreaturesPalette();

// No palette file and an all-zero palette, as the process starts; tests start afresh with it.
void ResetGamePalette();

// The widened palette of the bytes of a "Raw.pal" file: v * 255 / 63, rounded
// down; values above 63 give 255, missing bytes 0.
GamePalette WidenGamePalette(std::string_view rawPaletteBytes);

} // namespace media
