#pragma once

#include <cstddef>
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
// searched before it. Black is 0 and leaves the cache alone.
//
// The result of each search is remembered per colour as well, so a colour
// that comes back costs no second search; that changes no result.
class ColourMatcher {
public:
    ColourMatcher();
    ColourMatcher(const ColourMatcher&) = delete;
    ColourMatcher& operator=(const ColourMatcher&) = delete;

    // colour: red in bits 0-7, green 8-15, blue 16-23.
    uint8_t Match(uint32_t colour);

    // Runs of pixels, matched in order: little-endian 5-5-5 or 5-6-5 words,
    // or 24-bit pixels as blue, green, red bytes.
    void Match555(const uint8_t* words, size_t count, uint8_t* indices);
    void Match565(const uint8_t* words, size_t count, uint8_t* indices);
    void Match24(const uint8_t* pixels, size_t count, uint8_t* indices);

private:
    // The one-entry cache. Before the first search it holds a colour no
    // colour is near, which keeps the test for it free of a special case.
    struct LastMatch {
        int red = -1000;
        int green = -1000;
        int blue = -1000;
        uint8_t index = 0;
    };

    // remembered: where this colour's search result is kept (0: not searched
    // yet, since a search never gives 0).
    static uint8_t Step(LastMatch& last, int red, int green, int blue, uint8_t& remembered)
    {
        // dR + dG + floor(dB / 3) < 8, without the division.
        const int distance = 3 * (std::abs(red - last.red) + std::abs(green - last.green)) + std::abs(blue - last.blue);
        // Masks rather than branches: whether a pixel is near the last one
        // follows no pattern a processor could predict. All bits set: take
        // this colour as the new cached one.
        const int notNear = (23 - distance) >> 31;
        const int notBlack = -static_cast<int>((red | green | blue) != 0);
        const int take = notNear & notBlack;
        uint8_t index = remembered;
        if (index == 0 && take != 0) [[unlikely]]
            index = remembered = SearchPalette(red, green, blue);
        last.red = (red & take) | (last.red & ~take);
        last.green = (green & take) | (last.green & ~take);
        last.blue = (blue & take) | (last.blue & ~take);
        last.index = static_cast<uint8_t>((index & take) | (last.index & ~take));
        return static_cast<uint8_t>(last.index & notBlack);
    }

    uint8_t& Remembered24(int red, int green, int blue);

    LastMatch last_;
    std::unique_ptr<uint8_t[]> found555_;
    std::unique_ptr<uint8_t[]> found565_;
    // One byte per 24-bit colour; see Remembered24.
    struct MappedTable {
        MappedTable();
        ~MappedTable();
        MappedTable(const MappedTable&) = delete;
        MappedTable& operator=(const MappedTable&) = delete;
        uint8_t* bytes = nullptr;
        void* mapping = nullptr;
        size_t mappedSize = 0;
    };
    MappedTable found24_;
    uint8_t unremembered_ = 0;
};

// The process's one matcher, which MatchRGB and the converters share.
ColourMatcher& TheColourMatcher();

} // namespace corvisk
