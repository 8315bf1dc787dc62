#pragma once

#include "utility/lane_match.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace corvisk {

// Where a stretch matched from nothing first took a colour, and which pixels
// it took from there on, one bit each, for as many pixels as matching it again
// needs in all but rare cases before the two matches agree.
class FirstTakes {
public:
    static constexpr size_t kKept = 1024;

    // Adds the flags (0 or 1) of the pixels from offset on, in order.
    void Add(size_t offset, const uint8_t* flags, size_t count)
    {
        size_t k = 0;
        if (first_ == kNone) {
            // Stretches of black are long: passed by eight flags at a time.
            for (uint64_t eight = 0; k + 8 <= count; k += 8) {
                std::memcpy(&eight, flags + k, 8);
                if (eight != 0)
                    break;
            }
            while (k < count && flags[k] == 0)
                ++k;
            if (k == count)
                return;
            first_ = offset + k;
        }
        for (size_t bit = offset + k - first_; k < count && bit < kKept;) {
            const size_t inWord = std::min({count - k, 64 - (bit & 63), kKept - bit});
            words_[bit >> 6] |= FlagBits(flags + k, inWord) << (bit & 63);
            bit += inWord;
            k += inWord;
        }
    }
    // Whether pixels from offset on are still wanted.
    bool Wants(size_t offset) const { return first_ == kNone || offset - first_ < kKept; }
    // The offset of the first pixel taken, or none.
    std::optional<size_t> First() const
    {
        return first_ == kNone ? std::nullopt : std::optional<size_t>(first_);
    }
    // Whether the pixel at offset (not before the first) is kept.
    bool Kept(size_t offset) const { return offset - first_ < kKept; }
    bool Test(size_t offset) const
    {
        const size_t bit = offset - first_;
        return (words_[bit >> 6] >> (bit & 63)) & 1;
    }

private:
    static constexpr size_t kNone = ~size_t{0};
    size_t first_ = kNone;
    uint64_t words_[kKept / 64] = {};
};

} // namespace corvisk
