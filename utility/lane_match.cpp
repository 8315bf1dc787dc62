/*
 * Runs the lane matcher in one template body over GCC vector types of 16, 32 or 64 bytes, each
 * lane carrying one stretch's cached colour and index from step to step. Each form loads the
 * caches into registers, walks the steps, and stores them back, so a later call continues the same
 * stretches. MatchLanes runs the first form LaneMatchForms lists. Results leave four steps at a
 * time as one 32-bit word per lane, which StretchesFromSteps regroups lane by lane.
 */
#include "utility/lane_match.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvisk {
namespace {

// A register of Width bytes as 32-bit lanes, signed and unsigned.
template <size_t Width>
struct LaneVector;

#define CORVISK_LANE_VECTOR(width)                                                            \
    template <>                                                                               \
    struct LaneVector<width> {                                                                \
        using Vector = int32_t __attribute__((vector_size(width)));                           \
        using Word = uint32_t __attribute__((vector_size(width)));                            \
    };
CORVISK_LANE_VECTOR(16)
CORVISK_LANE_VECTOR(32)
CORVISK_LANE_VECTOR(64)
#undef CORVISK_LANE_VECTOR

// One body for every vector unit, Width bytes a register: the lanes lie in
// as many registers as that takes. Each step is the rule of one pixel, with
// masks (shifts of the sign) for its choices.
template <size_t Width>
[[gnu::always_inline]] inline void MatchLanesWithVectors(const uint32_t* packed, size_t steps, LaneCaches& caches,
                                                         uint8_t* indices, uint8_t* took)
{
    using Vector = typename LaneVector<Width>::Vector;
    using Word = typename LaneVector<Width>::Word;
    // Example: Width 32 gives 8 lanes a register and 4 registers for the 32 lanes; the
    // static_assert rejects a width that does not divide them.
    constexpr size_t kPerVector = Width / sizeof(int32_t);
    constexpr size_t kVectors = kMatchLanes / kPerVector;
    static_assert(kVectors * kPerVector == kMatchLanes);

    Vector red[kVectors], green[kVectors], blue[kVectors], index[kVectors];
    for (size_t v = 0; v < kVectors; ++v) {
        std::memcpy(&red[v], caches.red + v * kPerVector, Width);
        std::memcpy(&green[v], caches.green + v * kPerVector, Width);
        std::memcpy(&blue[v], caches.blue + v * kPerVector, Width);
        std::memcpy(&index[v], caches.index + v * kPerVector, Width);
    }
    // Each lane's results of four steps, gathered a byte at a time from the top.
    Word shown[kVectors] = {}, taken[kVectors] = {};
    for (size_t s = 0; s < steps; ++s) {
        // Unrolled, so that the caches stay in registers.
#pragma GCC unroll 8
        for (size_t v = 0; v < kVectors; ++v) {
            const size_t at = s * kMatchLanes + v * kPerVector;
            Vector p;
            std::memcpy(&p, packed + at, Width);
            const Vector r = p & 0xFF;
            const Vector g = (p >> 8) & 0xFF;
            const Vector b = (p >> 16) & 0xFF;
            const Vector entry = (p >> 24) & 0xFF;
            Vector dr = r - red[v], dg = g - green[v], db = b - blue[v];
            // Each sign mask is -1 for a negative difference and 0 otherwise; xor then subtract
            // gives the absolute value, so -5 becomes 4 - (-1) = 5.
            const Vector sr = dr >> 31, sg = dg >> 31, sb = db >> 31;
            dr = (dr ^ sr) - sr;
            dg = (dg ^ sg) - sg;
            db = (db ^ sb) - sb;
            // dR + dG + floor(dB / 3) < 8 is near, as the one-pixel rule has it.
            const Vector distance = 3 * (dr + dg) + db;
            const Vector colour = p & 0xFFFFFF;
            // colour | -colour has its sign bit set exactly when colour is non-zero, so notBlack
            // is -1 for every colour but black.
            const Vector notBlack = (colour | -colour) >> 31;
            // take is all ones only for a non-black colour that is not near: differences 2, 3, 8
            // give 23 and keep the cache, while 2, 3, 9 give 24 and replace it. The -1000 start
            // makes a lane's first non-black colour taken.
            const Vector take = ((23 - distance) >> 31) & notBlack;
            red[v] = (r & take) | (red[v] & ~take);
            green[v] = (g & take) | (green[v] & ~take);
            blue[v] = (b & take) | (blue[v] & ~take);
            index[v] = (entry & take) | (index[v] & ~take);
            // Black reports index 0. Shifting right by 8 puts step 4g in the low byte after four
            // steps and pushes the previous group's bytes out, so the words never need clearing.
            shown[v] = shown[v] >> 8 | (Word)(index[v] & notBlack) << 24;
            taken[v] = taken[v] >> 8 | (Word)(take & 1) << 24;
            // group equals ResultAt(s - 3, first lane of this register); when steps is not a
            // multiple of kStepsPerGroup, its last partial group is never written.
            if (s % kStepsPerGroup == kStepsPerGroup - 1) {
                const size_t group = (s / kStepsPerGroup * kMatchLanes + v * kPerVector) * kStepsPerGroup;
                std::memcpy(indices + group, &shown[v], Width);
                std::memcpy(took + group, &taken[v], Width);
            }
        }
    }
    for (size_t v = 0; v < kVectors; ++v) {
        std::memcpy(caches.red + v * kPerVector, &red[v], Width);
        std::memcpy(caches.green + v * kPerVector, &green[v], Width);
        std::memcpy(caches.blue + v * kPerVector, &blue[v], Width);
        std::memcpy(caches.index + v * kPerVector, &index[v], Width);
    }
}

void MatchLanesBaseline(const uint32_t* packed, size_t steps, LaneCaches& caches, uint8_t* indices, uint8_t* took)
{
    MatchLanesWithVectors<16>(packed, steps, caches, indices, took);
}

#if defined(__x86_64__) || defined(__i386__)
#define CORVISK_X86 1

__attribute__((target("avx2"))) void MatchLanesAvx2(const uint32_t* packed, size_t steps, LaneCaches& caches,
                                                    uint8_t* indices, uint8_t* took)
{
    MatchLanesWithVectors<32>(packed, steps, caches, indices, took);
}

__attribute__((target("avx512f,avx512bw"))) void MatchLanesAvx512(const uint32_t* packed, size_t steps,
                                                                  LaneCaches& caches, uint8_t* indices,
                                                                  uint8_t* took)
{
    MatchLanesWithVectors<64>(packed, steps, caches, indices, took);
}
#endif

} // namespace

void StretchesFromSteps(const uint8_t* bySteps, size_t steps, uint8_t* stretches)
{
    // Four steps of a lane are one word, in place: only whole words move.
    const size_t groups = steps / kStepsPerGroup;
    // Example: lane 1, group 2 reads the word at (2 * 32 + 1) * 4 = 260 and writes it at (groups +
    // 2) * 4, which matches l * steps + s because groups * 4 == steps.
    for (size_t lane = 0; lane < kMatchLanes; ++lane)
        for (size_t group = 0; group < groups; ++group)
            std::memcpy(stretches + (lane * groups + group) * kStepsPerGroup,
                        bySteps + (group * kMatchLanes + lane) * kStepsPerGroup, kStepsPerGroup);
}

uint64_t FlagBits(const uint8_t* flags, size_t count)
{
    uint64_t bits = 0;
    size_t k = 0;
#if defined(__SSE2__)
    // Each byte above zero sets its bit of the 16-bit movemask, placed at bits k to k + 15; with
    // count at most 64, k stays at most 48.
    for (; k + 16 <= count; k += 16) {
        const __m128i set = _mm_cmpgt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + k)), _mm_setzero_si128());
        bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(set))) << k;
    }
#endif
    // The rest, or all of them without SSE2, adds each flag's value at its bit, so it relies on
    // flags of 0 or 1.
    for (; k < count; ++k)
        bits |= uint64_t{flags[k]} << k;
    return bits;
}

std::vector<LaneMatchForm> LaneMatchForms()
{
    std::vector<LaneMatchForm> forms;
#if defined(CORVISK_X86)
    // Readies the data __builtin_cpu_supports reads. The list runs widest first and always ends
    // with the 16-byte form, so front() always has an entry.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw"))
        forms.push_back(MatchLanesAvx512);
    if (__builtin_cpu_supports("avx2"))
        forms.push_back(MatchLanesAvx2);
#endif
    forms.push_back(MatchLanesBaseline);
    return forms;
}

void MatchLanes(const uint32_t* packed, size_t steps, LaneCaches& caches, uint8_t* indices, uint8_t* took)
{
    static const LaneMatchForm form = LaneMatchForms().front();
    form(packed, steps, caches, indices, took);
}

} // namespace corvisk
