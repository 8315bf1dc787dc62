#pragma once

#include "utility/palette_search.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace corvisk {

class WorkerPool;

// The pixel forms the matcher reads: little-endian 5-5-5 or 5-6-5 words, or
// 24-bit pixels as blue, green, red bytes.
enum class PixelForm { Rgb555, Rgb565, Bgr24 };

// A run of pixels and where their palette indices go.
struct PixelRun {
    const uint8_t* pixels;
    uint8_t* indices;
    size_t count;
};

// Matches colours to the built-in palette with a cache of one entry: the
// colour of the last search and its result. A colour close to it (red and
// green differences plus a third of the blue difference below 8) gets the
// cached index without a search, so a result can depend on the colour
// searched before it. Black is 0 and leaves the cache alone.
//
// The result of each search is remembered per colour as well, so a colour
// that comes back costs no second search; that changes no result.
//
// Streams of pixels are matched many stretches at a time, each from a guess
// of the cache, and each stretch is then matched again from the cache its
// predecessor really left, until the two matches agree (after the next colour
// far from the cached one, usually within a few pixels). On each thread the
// stretches of a chunk go through the lanes of the vector unit side by side;
// long streams are cut into stretches for every core. Results and the cache
// afterwards are those of matching one pixel after another.
class ColourMatcher {
public:
    ColourMatcher();
    // pool: the threads for long streams; null matches on the caller's thread only.
    explicit ColourMatcher(WorkerPool* pool);
    ~ColourMatcher();
    ColourMatcher(const ColourMatcher&) = delete;
    ColourMatcher& operator=(const ColourMatcher&) = delete;

    // colour: red in bits 0-7, green 8-15, blue 16-23.
    uint8_t Match(uint32_t colour);

    void Match555(const uint8_t* words, size_t count, uint8_t* indices);
    void Match565(const uint8_t* words, size_t count, uint8_t* indices);
    void Match24(const uint8_t* pixels, size_t count, uint8_t* indices);
    // The runs one after another, as one stream.
    void MatchRuns(PixelForm form, const PixelRun* runs, size_t runCount);

    // The cached colour and its index, for comparing matchers.
    struct LastMatch {
        int red = -1000; // before the first search, a colour no colour is near
        int green = -1000;
        int blue = -1000;
        uint8_t index = 0;
        bool operator==(const LastMatch&) const = default;
    };
    const LastMatch& Cache() const { return last_; }

    // The length of the stretches a long stream is cut into for the threads;
    // streams shorter than two stretches stay on one thread.
    static constexpr size_t kPixelsPerStretch = 16 * 1024;
    // The most pixels that go through the lanes at once: their working
    // copies (8 bytes a pixel) stay in the fastest cache.
    static constexpr size_t kPixelsPerChunk = 4 * 1024;

    struct Memory; // the remembered results, per pixel form

private:
    template <PixelForm Form>
    void MatchStream(const PixelRun* runs, size_t runCount);

    WorkerPool* pool_;
    LastMatch last_;
    std::unique_ptr<Memory> memory_;
};

// The process's one matcher, which MatchRGB and the converters share.
ColourMatcher& TheColourMatcher();

} // namespace corvisk
