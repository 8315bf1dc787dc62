#pragma once

#include <array>
#include <cstdint>

namespace corvisktest {

struct Rgb {
    int red;
    int green;
    int blue;
    bool operator==(const Rgb&) const = default;
};

uint32_t ColourValue(const Rgb& c);

// The 256 colours the library must carry, made from "Raw.pal" in the program
// folder (the test's working folder) as the games' palette file is widened.
const std::array<Rgb, 256>& ExpectedPalette();

// The colour matcher written out plainly from its rules: a search of entries
// 11 to 242 and a one-entry cache, with no remembering of any kind.
class ReferenceMatcher {
public:
    static uint8_t Search(const Rgb& colour);
    uint8_t Match(uint32_t colour);

private:
    Rgb last_{};
    uint8_t lastIndex_ = 0;
};

} // namespace corvisktest
