#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace corvisk {

// The full search of the built-in palette over entries 11 to 242: the first
// entry whose summed difference is below 3, else the nearest (ties to the
// lower index).
uint8_t SearchPalette(int red, int green, int blue);

// Matches colours to the built-in palette with a cache of one entry: the
// colour of the last search and its result. A colour close to it (red and
// green differences plus a third of the blue difference below 8) gets the
// cached index without a search, so a result can depend on the colour
// searched before it.
//
// The result of each search is remembered per colour as well, so a colour
// that comes back costs no second search; that changes no result.
class ColourMatcher {
public:
    ColourMatcher();
    ColourMatcher(const ColourMatcher&) = delete;
    ColourMatcher& operator=(const ColourMatcher&) = delete;

    // colour: red in bits 0-7, green 8-15, blue 16-23.
    uint8_t Match(uint32_t colour)
    {
        const int red = colour & 0xFF;
        const int green = (colour >> 8) & 0xFF;
        const int blue = (colour >> 16) & 0xFF;
        return MatchComponents(red, green, blue, Found24(colour & 0xFFFFFF));
    }

    // A 5-5-5 or 5-6-5 word widened to 8-bit components.
    uint8_t Match555(uint16_t word)
    {
        const int red = ((word >> 10) & 31) << 3;
        const int green = ((word >> 5) & 31) << 3;
        const int blue = (word & 31) << 3;
        return MatchComponents(red, green, blue, &found555_[word & 0x7FFF]);
    }
    uint8_t Match565(uint16_t word)
    {
        const int red = ((word >> 11) & 31) << 3;
        const int green = ((word >> 5) & 63) << 2;
        const int blue = (word & 31) << 3;
        return MatchComponents(red, green, blue, &found565_[word]);
    }

private:
    // remembered: where this colour's search result is kept (0: not searched
    // yet, since a search never gives 0), or null.
    uint8_t MatchComponents(int red, int green, int blue, uint8_t* remembered)
    {
        if ((red | green | blue) == 0)
            return 0;
        if (lastIndex_ != 0 && IsNearLast(red, green, blue))
            return lastIndex_;
        uint8_t index = remembered ? *remembered : 0;
        if (index == 0) {
            index = SearchPalette(red, green, blue);
            if (remembered)
                *remembered = index;
        }
        lastRed_ = red;
        lastGreen_ = green;
        lastBlue_ = blue;
        lastIndex_ = index;
        return index;
    }

    bool IsNearLast(int red, int green, int blue) const
    {
        return std::abs(red - lastRed_) + std::abs(green - lastGreen_) + std::abs(blue - lastBlue_) / 3 < 8;
    }

    uint8_t* Found24(uint32_t colour)
    {
        if (!found24_)
            AllocateFound24();
        return found24_ ? found24_.get() + colour : nullptr;
    }
    void AllocateFound24();

    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    int lastRed_ = 0;
    int lastGreen_ = 0;
    int lastBlue_ = 0;
    uint8_t lastIndex_ = 0; // 0: no search has run yet
    std::unique_ptr<uint8_t[]> found555_;
    std::unique_ptr<uint8_t[]> found565_;
    std::unique_ptr<uint8_t, FreeDeleter> found24_;
    bool found24Failed_ = false;
};

// The process's one matcher, which MatchRGB and the converters share.
ColourMatcher& TheColourMatcher();

} // namespace corvisk
