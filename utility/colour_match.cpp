#include "utility/colour_match.h"

#include "utility/built_in_palette.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvisk {
namespace {

constexpr int kSearched = kLastSearchedEntry - kFirstSearchedEntry + 1; // 232
constexpr int kLanes = 8;
constexpr int kPadded = (kSearched + kLanes - 1) / kLanes * kLanes;

// The searched entries one component per array, for eight at a time; the
// padding lanes carry a key no entry can beat.
struct SearchTable {
    alignas(16) int16_t red[kPadded];
    alignas(16) int16_t green[kPadded];
    alignas(16) int16_t blue[kPadded];
    alignas(16) uint16_t index[kPadded];
    alignas(16) uint16_t padding[kPadded];
};

SearchTable MakeSearchTable()
{
    SearchTable table{};
    const Palette& palette = BuiltInPalette();
    for (int lane = 0; lane < kPadded; ++lane) {
        const bool real = lane < kSearched;
        const PaletteEntry& entry = palette[static_cast<size_t>(real ? kFirstSearchedEntry + lane : 0)];
        table.red[lane] = entry.red;
        table.green[lane] = entry.green;
        table.blue[lane] = entry.blue;
        table.index[lane] = static_cast<uint16_t>(kFirstSearchedEntry + lane);
        table.padding[lane] = real ? 0 : 0xFFFF;
    }
    return table;
}

const SearchTable& TheSearchTable()
{
    static const SearchTable table = MakeSearchTable();
    return table;
}

// Bits of a component spread to every third place, so that colours close to
// each other lie close in the table of remembered results.
constexpr std::array<uint32_t, 256> MakeSpread()
{
    std::array<uint32_t, 256> spread{};
    for (uint32_t v = 0; v < 256; ++v)
        for (int bit = 0; bit < 8; ++bit)
            spread[v] |= ((v >> bit) & 1u) << (3 * bit);
    return spread;
}
constexpr std::array<uint32_t, 256> kSpread = MakeSpread();

} // namespace

// The scan's answer is the lowest index among the entries of the smallest
// distance (the early end at a distance of 0 finds the same entry), so all
// entries are compared at once by the key distance x 256 + index.
uint8_t SearchPalette(int red, int green, int blue)
{
    const SearchTable& table = TheSearchTable();
#if defined(__SSE2__)
    const __m128i r = _mm_set1_epi16(static_cast<int16_t>(red));
    const __m128i g = _mm_set1_epi16(static_cast<int16_t>(green));
    const __m128i b = _mm_set1_epi16(static_cast<int16_t>(blue));
    const __m128i third = _mm_set1_epi16(21846); // x * 21846 >> 16 == x / 3 for x <= 765
    const __m128i signFlip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    __m128i best = _mm_set1_epi16(0x7FFF);
    auto absDiff = [](__m128i x, __m128i y) { return _mm_max_epi16(_mm_sub_epi16(x, y), _mm_sub_epi16(y, x)); };
    for (int lane = 0; lane < kPadded; lane += kLanes) {
        const auto* red8 = reinterpret_cast<const __m128i*>(table.red + lane);
        const auto* green8 = reinterpret_cast<const __m128i*>(table.green + lane);
        const auto* blue8 = reinterpret_cast<const __m128i*>(table.blue + lane);
        const __m128i sum =
            _mm_add_epi16(_mm_add_epi16(absDiff(_mm_load_si128(red8), r), absDiff(_mm_load_si128(green8), g)),
                          absDiff(_mm_load_si128(blue8), b));
        const __m128i distance = _mm_mulhi_epu16(sum, third);
        __m128i key = _mm_or_si128(_mm_slli_epi16(distance, 8),
                                   _mm_load_si128(reinterpret_cast<const __m128i*>(table.index + lane)));
        key = _mm_or_si128(key, _mm_load_si128(reinterpret_cast<const __m128i*>(table.padding + lane)));
        best = _mm_min_epi16(best, _mm_xor_si128(key, signFlip)); // unsigned order via signed min
    }
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
    best = _mm_min_epi16(best, _mm_shufflelo_epi16(best, _MM_SHUFFLE(2, 3, 0, 1)));
    const int key = (_mm_cvtsi128_si32(best) & 0xFFFF) ^ 0x8000;
    return static_cast<uint8_t>(key & 0xFF);
#else
    int bestDistance = 768;
    int bestIndex = 255;
    for (int lane = 0; lane < kSearched; ++lane) {
        const int distance =
            (std::abs(table.red[lane] - red) + std::abs(table.green[lane] - green) + std::abs(table.blue[lane] - blue)) / 3;
        if (distance == 0)
            return static_cast<uint8_t>(table.index[lane]);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = table.index[lane];
        }
    }
    return static_cast<uint8_t>(bestIndex);
#endif
}

// The table of 24-bit results is 16 MiB, zero-filled by the system on first
// touch, so only the parts for colours that occur cost memory. Large pages
// make that touch and the look-ups far cheaper where the system offers them.
ColourMatcher::MappedTable::MappedTable()
{
    constexpr size_t size = size_t{1} << 24;
    constexpr size_t largePage = size_t{1} << 21;
    mappedSize = size + largePage;
    mapping = mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        mapping = nullptr;
        return;
    }
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(mapping) + largePage - 1) & ~uintptr_t{largePage - 1};
    bytes = reinterpret_cast<uint8_t*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(bytes, size, MADV_HUGEPAGE);
#endif
}

ColourMatcher::MappedTable::~MappedTable()
{
    if (mapping)
        munmap(mapping, mappedSize);
}

ColourMatcher::ColourMatcher()
    : found555_(new uint8_t[1 << 15]()), found565_(new uint8_t[1 << 16]())
{
}

// Without the memory for 24-bit colours every such colour is searched each
// time, with the same results.
uint8_t& ColourMatcher::Remembered24(int red, int green, int blue)
{
    if (!found24_.bytes) {
        unremembered_ = 0;
        return unremembered_;
    }
    return found24_.bytes[kSpread[static_cast<size_t>(red)] | kSpread[static_cast<size_t>(green)] << 1 |
                          kSpread[static_cast<size_t>(blue)] << 2];
}

uint8_t ColourMatcher::Match(uint32_t colour)
{
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return Step(last_, red, green, blue, Remembered24(red, green, blue));
}

void ColourMatcher::Match555(const uint8_t* words, size_t count, uint8_t* indices)
{
    LastMatch last = last_;
    uint8_t* found = found555_.get();
    for (size_t i = 0; i < count; ++i, words += 2) {
        const unsigned v = words[0] | words[1] << 8;
        indices[i] = Step(last, ((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3, found[v & 0x7FFF]);
    }
    last_ = last;
}

void ColourMatcher::Match565(const uint8_t* words, size_t count, uint8_t* indices)
{
    LastMatch last = last_;
    uint8_t* found = found565_.get();
    for (size_t i = 0; i < count; ++i, words += 2) {
        const unsigned v = words[0] | words[1] << 8;
        indices[i] = Step(last, ((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3, found[v]);
    }
    last_ = last;
}

void ColourMatcher::Match24(const uint8_t* pixels, size_t count, uint8_t* indices)
{
    // Photographs bring a new colour at nearly every pixel, and the results
    // of colours lie spread over the table: asking for those a few pixels
    // ahead keeps the memory busy while the cache test runs.
    constexpr size_t kAhead = 16;
    LastMatch last = last_;
    for (size_t i = 0; i < count; ++i, pixels += 3) {
        if (i + kAhead < count) {
            const uint8_t* ahead = pixels + kAhead * 3;
            __builtin_prefetch(&Remembered24(ahead[2], ahead[1], ahead[0]));
        }
        const int red = pixels[2];
        const int green = pixels[1];
        const int blue = pixels[0];
        indices[i] = Step(last, red, green, blue, Remembered24(red, green, blue));
    }
    last_ = last;
}

ColourMatcher& TheColourMatcher()
{
    static ColourMatcher matcher;
    return matcher;
}

} // namespace corvisk
