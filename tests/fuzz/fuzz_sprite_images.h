#pragma once

// The sprite readers accept images that share pixel data up to a fixed bound
// (256 MiB), so a few bytes may rightly decode to that much. Writing such
// images out and reading them back holds three copies, more than a fuzz run's
// memory limit; the round trip is checked for images below this size.

#include "core/media/bitmap.h"

#include <cstdint>
#include <vector>

namespace fuzzsprites {

constexpr std::uint64_t kRoundTripPixelBytes = std::uint64_t{64} << 20;

inline bool SmallEnoughForARoundTrip(const std::vector<media::Bitmap>& images)
{
    std::uint64_t total = 0;
    for (const media::Bitmap& image : images)
        total += std::uint64_t(image.Width()) * std::uint64_t(image.Height()) * std::uint64_t((image.BitsPerPixel() + 7) / 8);
    return total <= kRoundTripPixelBytes;
}

} // namespace fuzzsprites
