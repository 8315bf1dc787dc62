/*
 * Finds the nearest palette entry to a colour among the searched entries, by the summed absolute
 * component difference divided by 3. There are SSE2, AVX2 and AVX-512 forms and a scalar form that
 * checks one entry at a time. All forms read one table, built on first use, that holds each
 * component in its own aligned, padded array, so one load takes 8, 16 or 32 entries. The vector
 * forms give each entry a 16-bit key built from its distance and index, keep the smallest, and
 * return its low byte. RunnableForms lists the forms this processor supports, widest first, and
 * SearchEveryEntry keeps the first.
 */
#include "utility/palette_search.h"

#include "utility/built_in_palette.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVISK_X86 1
#endif

namespace corvisk {
namespace {

constexpr int kSearched = kLastSearchedEntry - kFirstSearchedEntry + 1; // 232
// For 232 entries this is 240 lanes, read as 30 steps of 8 or 15 steps of 16; kPadded is 256, read
// as 8 steps of 32.
constexpr int kPadded16 = (kSearched + 15) / 16 * 16; // what the 8- and 16-lane forms read
constexpr int kPadded = (kSearched + 31) / 32 * 32;     // and the 32-lane form

// The searched entries one component per array, for many at a time. Each
// entry's key is its distance x 256 + its index, so the smallest key is the
// search's answer (an exact match, distance 0, is the first such entry too);
// the padding lanes' index is 0xFFFF, which makes their key one no entry can
// beat.
struct SearchTable {
    // Each array is 256 lanes of 2 bytes, 512 bytes, a multiple of 64, so every aligned 16-, 32-
    // or 64-byte load the vector forms make lies inside it and on its alignment.
    alignas(64) int16_t red[kPadded];
    alignas(64) int16_t green[kPadded];
    alignas(64) int16_t blue[kPadded];
    alignas(64) uint16_t index[kPadded];
};

SearchTable MakeSearchTable()
{
    SearchTable table{};
    const Palette& palette = BuiltInPalette();
    for (int lane = 0; lane < kPadded; ++lane) {
        const bool real = lane < kSearched;
        // Padding lanes copy entry 0's colour only so that they hold some colour; their 0xFFFF
        // index is what makes them lose.
        const PaletteEntry& entry = palette[static_cast<size_t>(real ? kFirstSearchedEntry + lane : 0)];
        table.red[lane] = entry.red;
        table.green[lane] = entry.green;
        table.blue[lane] = entry.blue;
        table.index[lane] = real ? static_cast<uint16_t>(kFirstSearchedEntry + lane) : 0xFFFF;
    }
    return table;
}

const SearchTable& TheSearchTable()
{
    // Built once, on the first call; a function-local static makes concurrent first callers wait
    // for that one build.
    static const SearchTable table = MakeSearchTable();
    return table;
}

// Worked bound: 765 x 21846 = 16712190, and 16712190 >> 16 = 255, so the distance fits in 8 bits
// and the largest real key, 255 x 256 + 242, stays below 0xFFFF.
constexpr int16_t kThird = 21846; // x * 21846 >> 16 == x / 3 for x <= 765

#if defined(CORVISK_X86)

uint8_t SearchSse2(int red, int green, int blue)
{
    const SearchTable& table = TheSearchTable();
    const __m128i r = _mm_set1_epi16(static_cast<int16_t>(red));
    const __m128i g = _mm_set1_epi16(static_cast<int16_t>(green));
    const __m128i b = _mm_set1_epi16(static_cast<int16_t>(blue));
    const __m128i third = _mm_set1_epi16(kThird);
    const __m128i signFlip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    // XOR with 0x8000 maps unsigned 0..0xFFFF onto signed -32768..32767 in the same order, so
    // 0x7FFF here is the flipped form of 0xFFFF.
    __m128i best = _mm_set1_epi16(0x7FFF);
    // SSE2 has no 16-bit absolute value; the larger of x - y and y - x gives the same result.
    auto absDiff = [](__m128i x, __m128i y) { return _mm_max_epi16(_mm_sub_epi16(x, y), _mm_sub_epi16(y, x)); };
    auto load = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
    for (int lane = 0; lane < kPadded16; lane += 8) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(absDiff(load(table.red + lane), r),
                                                        absDiff(load(table.green + lane), g)),
                                          absDiff(load(table.blue + lane), b));
        const __m128i distance = _mm_mulhi_epu16(sum, third);
        // The index fills the low byte, so at equal distances the lower index gives the smaller
        // key; a padding lane's key is always 0xFFFF.
        const __m128i key = _mm_or_si128(_mm_slli_epi16(distance, 8), load(table.index + lane));
        best = _mm_min_epi16(best, _mm_xor_si128(key, signFlip)); // unsigned order through the signed minimum
    }
    // Three folds each compare the register with a copy of itself whose 64-bit halves, then 32-bit
    // pairs, then adjacent 16-bit words are swapped, leaving the minimum of all 8 lanes in lane 0.
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
    best = _mm_min_epi16(best, _mm_shufflelo_epi16(best, _MM_SHUFFLE(2, 3, 0, 1)));
    const int key = (_mm_cvtsi128_si32(best) & 0xFFFF) ^ 0x8000;
    return static_cast<uint8_t>(key & 0xFF);
}

__attribute__((target("avx2"))) uint8_t SearchAvx2(int red, int green, int blue)
{
    const SearchTable& table = TheSearchTable();
    const __m256i r = _mm256_set1_epi16(static_cast<int16_t>(red));
    const __m256i g = _mm256_set1_epi16(static_cast<int16_t>(green));
    const __m256i b = _mm256_set1_epi16(static_cast<int16_t>(blue));
    const __m256i third = _mm256_set1_epi16(kThird);
    // _mm256_min_epu16 compares unsigned values directly, so no sign flip is needed and best
    // starts at 0xFFFF.
    __m256i best = _mm256_set1_epi16(static_cast<int16_t>(0xFFFF));
    const auto* reds = reinterpret_cast<const __m256i*>(table.red);
    const auto* greens = reinterpret_cast<const __m256i*>(table.green);
    const auto* blues = reinterpret_cast<const __m256i*>(table.blue);
    const auto* index = reinterpret_cast<const __m256i*>(table.index);
    for (int block = 0; block < kPadded16 / 16; ++block) {
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(reds + block), r)),
                             _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(greens + block), g))),
            _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(blues + block), b)));
        const __m256i distance = _mm256_mulhi_epu16(sum, third);
        const __m256i key = _mm256_or_si256(_mm256_slli_epi16(distance, 8), _mm256_load_si256(index + block));
        best = _mm256_min_epu16(best, key);
    }
    // Folds 16 lanes to 8; _mm_minpos_epu16 puts the smallest word in bits 0-15, and that key's
    // low byte is the index.
    const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFF);
}

__attribute__((target("avx512f,avx512bw"))) uint8_t SearchAvx512(int red, int green, int blue)
{
    const SearchTable& table = TheSearchTable();
    const __m512i r = _mm512_set1_epi16(static_cast<int16_t>(red));
    const __m512i g = _mm512_set1_epi16(static_cast<int16_t>(green));
    const __m512i b = _mm512_set1_epi16(static_cast<int16_t>(blue));
    const __m512i third = _mm512_set1_epi16(kThird);
    __m512i best = _mm512_set1_epi16(static_cast<int16_t>(0xFFFF));
    // 8 steps of 32 read all 256 lanes, 24 of them padding with key 0xFFFF.
    for (int lane = 0; lane < kPadded; lane += 32) {
        const __m512i sum = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_abs_epi16(_mm512_sub_epi16(_mm512_load_si512(table.red + lane), r)),
                             _mm512_abs_epi16(_mm512_sub_epi16(_mm512_load_si512(table.green + lane), g))),
            _mm512_abs_epi16(_mm512_sub_epi16(_mm512_load_si512(table.blue + lane), b)));
        const __m512i distance = _mm512_mulhi_epu16(sum, third);
        const __m512i key = _mm512_or_si512(_mm512_slli_epi16(distance, 8), _mm512_load_si512(table.index + lane));
        best = _mm512_min_epu16(best, key);
    }
    // Through memory: this compiler's intrinsics that split a 512-bit
    // register set off false warnings.
    alignas(64) uint16_t keys[32];
    _mm512_store_si512(keys, best);
    const __m256i quarter = _mm256_min_epu16(_mm256_load_si256(reinterpret_cast<const __m256i*>(keys)),
                                             _mm256_load_si256(reinterpret_cast<const __m256i*>(keys + 16)));
    const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(quarter), _mm256_extracti128_si256(quarter, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFF);
}

std::vector<PaletteSearchForm> RunnableForms()
{
    // __builtin_cpu_init fills the data __builtin_cpu_supports reads, keeping the checks valid
    // even if this runs before static constructors.
    __builtin_cpu_init();
    std::vector<PaletteSearchForm> forms;
    if (__builtin_cpu_supports("avx512bw"))
        forms.push_back(SearchAvx512);
    if (__builtin_cpu_supports("avx2"))
        forms.push_back(SearchAvx2);
    // SSE2 is always appended, so the list is never empty and front() is always valid.
    forms.push_back(SearchSse2);
    return forms;
}

#endif

} // namespace

std::vector<PaletteSearchForm> PaletteSearchForms()
{
#if defined(CORVISK_X86)
    return RunnableForms();
#else
    return {SearchPaletteInOrder};
#endif
}

uint8_t SearchPaletteInOrder(int red, int green, int blue)
{
    const SearchTable& table = TheSearchTable();
    // 768 exceeds any distance (at most 255), so the first entry always replaces both starting
    // values.
    int bestDistance = 768;
    int bestIndex = kLastSearchedEntry;
    for (int lane = 0; lane < kSearched; ++lane) {
        const int distance =
            (std::abs(table.red[lane] - red) + std::abs(table.green[lane] - green) + std::abs(table.blue[lane] - blue)) / 3;
        // Lanes run in index order, so the first exact match is the lowest matching index, the
        // same one the smallest key picks.
        if (distance == 0)
            return static_cast<uint8_t>(table.index[lane]);
        // Strict < keeps the earlier, lower index on a tie; two entries at distance 4 give the
        // first.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = table.index[lane];
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

uint8_t SearchEveryEntry(int red, int green, int blue)
{
#if defined(CORVISK_X86)
    // The static runs the processor check once; later calls go straight to the widest form.
    static const PaletteSearchForm search = RunnableForms().front();
    return search(red, green, blue);
#else
    return SearchPaletteInOrder(red, green, blue);
#endif
}

} // namespace corvisk
