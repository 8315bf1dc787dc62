#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvisk {

// The matcher's rule run on many stretches of one pixel stream side by side,
// one stretch in each lane of the vector unit.
//
// The colours come resolved, each packed as red in bits 0-7, green in 8-15,
// blue in 16-23 and its palette entry (the full search's result) in 24-31;
// black is 0. Step s of lane l is at packed[s * kMatchLanes + l], and the
// results are laid out the same way.
constexpr size_t kMatchLanes = 32;

// The cached colour and index of each lane; -1000 in each component before
// the lane's first colour (a colour no colour is near).
struct LaneCaches {
    alignas(64) int32_t red[kMatchLanes];
    alignas(64) int32_t green[kMatchLanes];
    alignas(64) int32_t blue[kMatchLanes];
    alignas(64) int32_t index[kMatchLanes];
};

// Gives every step of every lane its index, and took 1 where the colour
// became the lane's cached one (0 elsewhere); caches go from before the first
// step to after the last. Uses the widest vector unit the processor has.
void MatchLanes(const uint32_t* packed, size_t steps, LaneCaches& caches, uint8_t* indices, uint8_t* took);

// Lays the results of MatchLanes out stretch by stretch, as the colours lie:
// stretches[l * steps + s] = bySteps[s * kMatchLanes + l].
void StretchesFromSteps(const uint8_t* bySteps, size_t steps, uint8_t* stretches);

// Flags of 0 or 1 (at most 64) as the bits of a word, the first in bit 0.
uint64_t FlagBits(const uint8_t* flags, size_t count);

// Every form of it this processor can run, the one MatchLanes uses first; for
// tests.
using LaneMatchForm = void (*)(const uint32_t* packed, size_t steps, LaneCaches& caches, uint8_t* indices,
                               uint8_t* took);
std::vector<LaneMatchForm> LaneMatchForms();

} // namespace corvisk
