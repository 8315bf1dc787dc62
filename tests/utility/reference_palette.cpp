/*
 * Builds the palette the library is expected to hold and a nearest-colour matcher to compare
 * against. ExpectedPalette reads the file once, on first use, and Search looks through that table;
 * Match puts a one-entry cache in front of Search.
 */
#include "reference_palette.h"

#include "test_sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace corvisktest {

uint32_t ColourValue(const Rgb& c)
{
    return static_cast<uint32_t>(c.red | c.green << 8 | c.blue << 16);
}

const std::array<Rgb, 256>& ExpectedPalette()
{
    static const std::array<Rgb, 256> palette = [] {
        unsigned char raw[768];
        std::FILE* file = std::fopen(testsupport::ProgramFolderPath("Raw.pal").c_str(), "rb");
        if (!file || std::fread(raw, 1, sizeof raw, file) != sizeof raw)
            throw std::runtime_error("Raw.pal is missing from the program folder");
        std::fclose(file);
        std::array<Rgb, 256> colours{};
        for (int i = 0; i < 256; ++i) {
            // Entries 0 and 243 to 245 are black, 1 to 10, 242 and 246 to 255 white; the rest
            // widen 6-bit values, so 63 becomes 255.
            if (i == 0 || (i >= 243 && i <= 245))
                colours[i] = {0, 0, 0};
            else if (i <= 10 || i == 242 || i >= 246)
                colours[i] = {255, 255, 255};
            else
                colours[i] = {raw[i * 3] * 255 / 63, raw[i * 3 + 1] * 255 / 63, raw[i * 3 + 2] * 255 / 63};
        }
        return colours;
    }();
    return palette;
}

uint8_t ReferenceMatcher::Search(const Rgb& colour)
{
    const auto& palette = ExpectedPalette();
    // No distance exceeds 765 / 3 = 255, so entry 11 always replaces these starting values; ties
    // keep the lower index.
    int bestDistance = 768;
    int bestIndex = 255;
    for (int i = 11; i <= 242; ++i) {
        const Rgb& p = palette[i];
        const int distance =
            (std::abs(p.red - colour.red) + std::abs(p.green - colour.green) + std::abs(p.blue - colour.blue)) / 3;
        if (distance == 0)
            return static_cast<uint8_t>(i);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = i;
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

uint8_t ReferenceMatcher::Match(uint32_t value)
{
    const Rgb colour{static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                     static_cast<int>((value >> 16) & 0xFF)};
    if (colour == Rgb{0, 0, 0})
        return 0;
    // Black returned 0 above without touching the cache, and lastIndex_ is 0 only before the first
    // search, since Search returns 11 to 242. Only the blue difference is divided by 3: from (100,
    // 100, 100), (103, 102, 106) scores 7 and reuses the last index.
    if (lastIndex_ != 0 && std::abs(colour.red - last_.red) + std::abs(colour.green - last_.green) +
                                   std::abs(colour.blue - last_.blue) / 3 <
                               8)
        return lastIndex_;
    last_ = colour;
    lastIndex_ = Search(colour);
    return lastIndex_;
}

} // namespace corvisktest
