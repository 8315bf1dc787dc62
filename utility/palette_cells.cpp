// The palette search by parts of the colour cube. The cube is cut into cells
// of 16 x 16 x 16 colours; a cell keeps, in index order, the few entries that
// can be the nearest to one of its colours: those whose least distance to the
// cell, divided by 3, is no more than the least over all entries of their
// greatest distance to it, divided by 3. A search of the cell's entries, with
// the same keys as the search of every entry, gives that search's answer while
// reading one or two blocks of 16 entries instead of fifteen.
//
// A cell is made when one of its colours is first searched, by the thread that
// asks first; others search every entry meanwhile. A cell that would hold more
// than two blocks is searched over every entry.
#include "utility/palette_search.h"

#include "utility/built_in_palette.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVISK_X86 1
#endif

namespace corvisk {
namespace {

constexpr int kSearched = kLastSearchedEntry - kFirstSearchedEntry + 1;
constexpr int kCellSide = 16;
constexpr int kCellsPerSide = 256 / kCellSide;
constexpr int kCellCount = kCellsPerSide * kCellsPerSide * kCellsPerSide;
constexpr int kBlockLanes = 16;
constexpr int kMostBlocks = 2;

// Sixteen entries one component per row; a padding lane's index is 0xFFFF,
// whose key no entry can beat.
struct alignas(64) CellBlock {
    int16_t red[kBlockLanes];
    int16_t green[kBlockLanes];
    int16_t blue[kBlockLanes];
    uint16_t index[kBlockLanes];
};

struct Cell {
    CellBlock blocks[kMostBlocks];
};

// A cell's state, and once made how many blocks it holds.
enum CellState : uint8_t { kUnmade, kBeingMade, kSearchEveryEntry, kOneBlock, kTwoBlocks };

struct Cells {
    Cell cells[kCellCount];
    std::atomic<uint8_t> states[kCellCount];
};

// Zeroed as the program starts, so no thread waits on a first use.
constinit Cells theCells{};

struct Entries {
    int16_t components[3][kSearched]; // red, green, blue
    uint16_t index[kSearched];
    // For each cell's lowest value of a component, each entry's least and
    // greatest difference of that component to the cell's values.
    int16_t least[3][kCellsPerSide][kSearched];
    int16_t greatest[3][kCellsPerSide][kSearched];
};

Entries MakeEntries()
{
    Entries entries{};
    const Palette& palette = BuiltInPalette();
    for (int lane = 0; lane < kSearched; ++lane) {
        const PaletteEntry& entry = palette[static_cast<size_t>(kFirstSearchedEntry + lane)];
        entries.components[0][lane] = entry.red;
        entries.components[1][lane] = entry.green;
        entries.components[2][lane] = entry.blue;
        entries.index[lane] = static_cast<uint16_t>(kFirstSearchedEntry + lane);
    }
    for (int component = 0; component < 3; ++component)
        for (int cell = 0; cell < kCellsPerSide; ++cell) {
            const int low = cell * kCellSide, high = low + kCellSide - 1;
            for (int lane = 0; lane < kSearched; ++lane) {
                const int value = entries.components[component][lane];
                entries.least[component][cell][lane] =
                    static_cast<int16_t>(value < low ? low - value : std::max(0, value - high));
                entries.greatest[component][cell][lane] =
                    static_cast<int16_t>(std::max(std::abs(value - low), std::abs(value - high)));
            }
        }
    return entries;
}

const Entries& TheEntries()
{
    static const Entries entries = MakeEntries();
    return entries;
}

// Fills the cell that is number red, green, blue along each component, and
// gives its state.
__attribute__((noinline)) CellState MakeCell(Cell& cell, int red, int green, int blue)
{
    const Entries& e = TheEntries();
    int16_t least[kSearched];
    int bound = 768;
    for (int lane = 0; lane < kSearched; ++lane) {
        least[lane] = static_cast<int16_t>(e.least[0][red][lane] + e.least[1][green][lane] + e.least[2][blue][lane]);
        bound = std::min(bound, e.greatest[0][red][lane] + e.greatest[1][green][lane] + e.greatest[2][blue][lane]);
    }
    bound /= 3;
    int kept = 0;
    for (int lane = 0; lane < kSearched; ++lane) {
        if (least[lane] / 3 > bound)
            continue;
        if (kept == kMostBlocks * kBlockLanes)
            return kSearchEveryEntry;
        CellBlock& block = cell.blocks[kept / kBlockLanes];
        const int at = kept % kBlockLanes;
        block.red[at] = e.components[0][lane];
        block.green[at] = e.components[1][lane];
        block.blue[at] = e.components[2][lane];
        block.index[at] = e.index[lane];
        ++kept;
    }
    const int blocks = kept <= kBlockLanes ? 1 : 2;
    for (int at = kept; at < blocks * kBlockLanes; ++at) {
        CellBlock& block = cell.blocks[at / kBlockLanes];
        block.red[at % kBlockLanes] = block.green[at % kBlockLanes] = block.blue[at % kBlockLanes] = 0;
        block.index[at % kBlockLanes] = 0xFFFF;
    }
    return blocks == 1 ? kOneBlock : kTwoBlocks;
}

#if !defined(CORVISK_X86)

// The smallest key, (summed difference / 3) x 256 + index, of a cell's blocks.
uint8_t SearchBlocksInOrder(const CellBlock* blocks, int count, int red, int green, int blue)
{
    int best = 0xFFFF;
    for (int b = 0; b < count; ++b)
        for (int lane = 0; lane < kBlockLanes; ++lane) {
            const CellBlock& block = blocks[b];
            const int distance =
                (std::abs(block.red[lane] - red) + std::abs(block.green[lane] - green) + std::abs(block.blue[lane] - blue))
                / 3;
            best = std::min(best, distance << 8 | block.index[lane]);
        }
    return static_cast<uint8_t>(best & 0xFF);
}

#else

constexpr int16_t kThird = 21846; // x * 21846 >> 16 == x / 3 for x <= 765

uint8_t SearchBlocksSse2(const CellBlock* blocks, int count, int red, int green, int blue)
{
    const __m128i r = _mm_set1_epi16(static_cast<int16_t>(red));
    const __m128i g = _mm_set1_epi16(static_cast<int16_t>(green));
    const __m128i b = _mm_set1_epi16(static_cast<int16_t>(blue));
    const __m128i third = _mm_set1_epi16(kThird);
    const __m128i signFlip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    __m128i best = _mm_set1_epi16(0x7FFF);
    auto absDiff = [](__m128i x, __m128i y) { return _mm_max_epi16(_mm_sub_epi16(x, y), _mm_sub_epi16(y, x)); };
    auto load = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
    for (int k = 0; k < count; ++k)
        for (int lane = 0; lane < kBlockLanes; lane += 8) {
            const CellBlock& block = blocks[k];
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(absDiff(load(block.red + lane), r),
                                                            absDiff(load(block.green + lane), g)),
                                              absDiff(load(block.blue + lane), b));
            const __m128i key = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(sum, third), 8), load(block.index + lane));
            best = _mm_min_epi16(best, _mm_xor_si128(key, signFlip)); // unsigned order through the signed minimum
        }
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
    best = _mm_min_epi16(best, _mm_shufflelo_epi16(best, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint8_t>(((_mm_cvtsi128_si32(best) & 0xFFFF) ^ 0x8000) & 0xFF);
}

__attribute__((target("avx2"))) uint8_t SearchBlocksAvx2(const CellBlock* blocks, int count, int red, int green,
                                                         int blue)
{
    const __m256i r = _mm256_set1_epi16(static_cast<int16_t>(red));
    const __m256i g = _mm256_set1_epi16(static_cast<int16_t>(green));
    const __m256i b = _mm256_set1_epi16(static_cast<int16_t>(blue));
    const __m256i third = _mm256_set1_epi16(kThird);
    __m256i best = _mm256_set1_epi16(static_cast<int16_t>(0xFFFF));
    for (int k = 0; k < count; ++k) {
        const auto* row = reinterpret_cast<const __m256i*>(&blocks[k]); // red, green, blue, index
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(row), r)),
                             _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(row + 1), g))),
            _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(row + 2), b)));
        const __m256i key = _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epu16(sum, third), 8),
                                            _mm256_load_si256(row + 3));
        best = _mm256_min_epu16(best, key);
    }
    const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFF);
}

#endif

// The state of a colour's cell, made first if no thread has begun it.
CellState StateOfCell(Cells& cells, int number, int red, int green, int blue)
{
    std::atomic<uint8_t>& state = cells.states[number];
    uint8_t now = state.load(std::memory_order_acquire);
    if (now == kUnmade && state.compare_exchange_strong(now, kBeingMade, std::memory_order_acquire)) {
        now = MakeCell(cells.cells[number], red, green, blue);
        state.store(now, std::memory_order_release);
    }
    return static_cast<CellState>(now);
}

using BlocksSearch = uint8_t (*)(const CellBlock* blocks, int count, int red, int green, int blue);

template <BlocksSearch Search>
uint8_t SearchByCell(int red, int green, int blue)
{
    const int r = static_cast<unsigned>(red) / kCellSide, g = static_cast<unsigned>(green) / kCellSide,
              b = static_cast<unsigned>(blue) / kCellSide;
    const int number = (r * kCellsPerSide + g) * kCellsPerSide + b;
    Cells& cells = theCells;
    switch (StateOfCell(cells, number, r, g, b)) {
    case kOneBlock: return Search(cells.cells[number].blocks, 1, red, green, blue);
    case kTwoBlocks: return Search(cells.cells[number].blocks, 2, red, green, blue);
    default: return SearchEveryEntry(red, green, blue);
    }
}

#if defined(CORVISK_X86)

// The search of the cell built into each form, with the form's vector unit.
__attribute__((flatten)) uint8_t SearchByCellSse2(int red, int green, int blue)
{
    return SearchByCell<SearchBlocksSse2>(red, green, blue);
}

__attribute__((target("avx2"), flatten)) uint8_t SearchByCellAvx2(int red, int green, int blue)
{
    return SearchByCell<SearchBlocksAvx2>(red, green, blue);
}

#endif

} // namespace

std::vector<PaletteSearchForm> PaletteCellSearchForms()
{
#if defined(CORVISK_X86)
    __builtin_cpu_init();
    std::vector<PaletteSearchForm> forms;
    if (__builtin_cpu_supports("avx2"))
        forms.push_back(SearchByCellAvx2);
    forms.push_back(SearchByCellSse2);
    return forms;
#else
    return {SearchByCell<SearchBlocksInOrder>};
#endif
}

uint8_t SearchPalette(int red, int green, int blue)
{
    static const PaletteSearchForm search = PaletteCellSearchForms().front();
    return search(red, green, blue);
}

} // namespace corvisk
