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
// black is 0. Step s of lane l is at packed[s * kMatchLanes + l]. The
// results go four steps to a lane at a time: those of steps 4g to 4g + 3 of
// lane l are the four bytes at (g * kMatchLanes + l) * 4 (see ResultAt).
constexpr size_t kMatchLanes = 32;
constexpr size_t kStepsPerGroup = 4;

// Where the result of step s of lane l lies.
constexpr size_t ResultAt(size_t step, size_t lane)
{
    return ((step / kStepsPerGroup) * kMatchLanes + lane) * kStepsPerGroup + step % kStepsPerGroup;
}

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
// step to after the last. steps is a multiple of kStepsPerGroup. Uses the
// widest vector unit the processor has.
void MatchLanes(const uint32_t* packed, size_t steps, LaneCaches& caches, uint8_t* indices, uint8_t* took);

// Lays the results of MatchLanes out stretch by stretch:
// stretches[l * steps + s] = bySteps[ResultAt(s, l)].
void StretchesFromSteps(const uint8_t* bySteps, size_t steps, uint8_t* stretches);

// Flags of 0 or 1 (at most 64) as the bits of a word, the first in bit 0.
uint64_t FlagBits(const uint8_t* flags, size_t count);

// Every form of it this processor can run, the one MatchLanes uses first; for
// tests.
using LaneMatchForm = void (*)(const uint32_t* packed, size_t steps, LaneCaches& caches, uint8_t* indices,
                               uint8_t* took);
std::vector<LaneMatchForm> LaneMatchForms();

} // namespace corvisk
