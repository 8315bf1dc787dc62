#include "utility/colour_match.h"

#include "utility/worker_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace corvisk {

// A table of remembered results, zero-filled by the system on first touch, so
// that only the parts for colours that occur cost memory and time. Large
// pages make that touch and the look-ups far cheaper where the system offers
// them.
class MappedTable {
public:
    explicit MappedTable(size_t size)
    {
        constexpr size_t largePage = size_t{1} << 21;
        const bool large = size >= largePage;
        mappedSize_ = large ? size + largePage : size;
        mapping_ = mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping_ == MAP_FAILED) {
            mapping_ = nullptr;
            return;
        }
        if (!large) {
            bytes_ = static_cast<uint8_t*>(mapping_);
            return;
        }
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(mapping_) + largePage - 1) & ~uintptr_t{largePage - 1};
        bytes_ = reinterpret_cast<uint8_t*>(aligned);
#if defined(MADV_HUGEPAGE)
        madvise(bytes_, size, MADV_HUGEPAGE);
#endif
    }
    ~MappedTable()
    {
        if (mapping_)
            munmap(mapping_, mappedSize_);
    }
    MappedTable(const MappedTable&) = delete;
    MappedTable& operator=(const MappedTable&) = delete;

    // Null when the system gave no memory: nothing is remembered then.
    uint8_t* Bytes() const { return bytes_; }

private:
    uint8_t* bytes_ = nullptr;
    void* mapping_ = nullptr;
    size_t mappedSize_ = 0;
};

struct ColourMatcher::Memory {
    MappedTable found555{size_t{1} << 15};
    MappedTable found565{size_t{1} << 16};
    MappedTable found24{size_t{1} << 24};
};

namespace {

using LastMatch = ColourMatcher::LastMatch;
using Memory = ColourMatcher::Memory;

struct Colour {
    int red;
    int green;
    int blue;
};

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

// Where a colour's search result is remembered (0: not searched yet, since a
// search never gives 0); null when there is no memory for it. Threads that
// match at once share the memory; they can only ever write the same result
// for the same colour.
uint8_t* Slot24(const Memory& memory, const Colour& c)
{
    uint8_t* table = memory.found24.Bytes();
    if (!table)
        return nullptr;
    return table + (kSpread[static_cast<size_t>(c.red)] | kSpread[static_cast<size_t>(c.green)] << 1 |
                    kSpread[static_cast<size_t>(c.blue)] << 2);
}

template <PixelForm Form>
struct Pixels;

template <>
struct Pixels<PixelForm::Rgb555> {
    static constexpr size_t kBytes = 2;
    static unsigned Word(const uint8_t* p) { return p[0] | p[1] << 8; }
    static Colour Decode(const uint8_t* p)
    {
        const unsigned v = Word(p);
        return {static_cast<int>(((v >> 10) & 31) << 3), static_cast<int>(((v >> 5) & 31) << 3),
                static_cast<int>((v & 31) << 3)};
    }
    static uint8_t* Slot(const Memory& memory, const uint8_t* p, const Colour&)
    {
        uint8_t* table = memory.found555.Bytes();
        return table ? table + (Word(p) & 0x7FFF) : nullptr;
    }
};

template <>
struct Pixels<PixelForm::Rgb565> {
    static constexpr size_t kBytes = 2;
    static unsigned Word(const uint8_t* p) { return p[0] | p[1] << 8; }
    static Colour Decode(const uint8_t* p)
    {
        const unsigned v = Word(p);
        return {static_cast<int>(((v >> 11) & 31) << 3), static_cast<int>(((v >> 5) & 63) << 2),
                static_cast<int>((v & 31) << 3)};
    }
    static uint8_t* Slot(const Memory& memory, const uint8_t* p, const Colour&)
    {
        uint8_t* table = memory.found565.Bytes();
        return table ? table + Word(p) : nullptr;
    }
};

template <>
struct Pixels<PixelForm::Bgr24> {
    static constexpr size_t kBytes = 3;
    static Colour Decode(const uint8_t* p) { return {p[2], p[1], p[0]}; }
    static uint8_t* Slot(const Memory& memory, const uint8_t*, const Colour& c) { return Slot24(memory, c); }
};

uint8_t Remembered(const uint8_t* slot)
{
    return slot ? __atomic_load_n(slot, __ATOMIC_RELAXED) : 0;
}

void Remember(uint8_t* slot, uint8_t index)
{
    if (slot)
        __atomic_store_n(slot, index, __ATOMIC_RELAXED);
}

// One pixel of the rule; took: the pixel became the cached colour.
inline uint8_t Step(LastMatch& last, const Colour& c, uint8_t* slot, bool& took)
{
    // dR + dG + floor(dB / 3) < 8, without the division.
    const int distance = 3 * (std::abs(c.red - last.red) + std::abs(c.green - last.green)) + std::abs(c.blue - last.blue);
    // Masks rather than branches: whether a pixel is near the last one
    // follows no pattern a processor could predict. All bits set: take this
    // colour as the new cached one.
    const int notNear = (23 - distance) >> 31;
    const int notBlack = -static_cast<int>((c.red | c.green | c.blue) != 0);
    const int take = notNear & notBlack;
    uint8_t index = Remembered(slot);
    // One test rather than two: whether a colour was searched before is as
    // hard to predict as whether it is near; both together are rare.
    const int searchNow = take & -static_cast<int>(index == 0);
    if (searchNow != 0) [[unlikely]] {
        index = SearchPalette(c.red, c.green, c.blue);
        Remember(slot, index);
    }
    last.red = (c.red & take) | (last.red & ~take);
    last.green = (c.green & take) | (last.green & ~take);
    last.blue = (c.blue & take) | (last.blue & ~take);
    last.index = static_cast<uint8_t>((index & take) | (last.index & ~take));
    took = take != 0;
    return static_cast<uint8_t>(last.index & notBlack);
}

// The runs of one call as one stream of positions.
struct Stream {
    Stream(const PixelRun* runs, size_t runCount) : runs(runs)
    {
        starts.reserve(runCount);
        for (size_t r = 0; r < runCount; ++r) {
            starts.push_back(total);
            total += runs[r].count;
        }
    }
    // The run that holds position (before total).
    size_t RunAt(size_t position) const
    {
        return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
    }

    const PixelRun* runs;
    std::vector<size_t> starts;
    size_t total = 0;
};

// Calls visit(cache, colour, slot, index output, position) for the positions
// begin to end in order, until visit gives false. The cache starts as last and
// is left there; in between it is a copy no output byte can alias, which the
// compiler keeps in registers.
template <PixelForm Form, class Visit>
void Walk(const Stream& stream, const Memory& memory, size_t begin, size_t end, LastMatch& last, Visit visit)
{
    LastMatch cache = last;
    using P = Pixels<Form>;
    // Photographs bring a new colour at nearly every pixel, and the results of
    // colours lie spread over the table: asking for those a few pixels ahead
    // keeps the memory busy while the cache test runs.
    constexpr size_t kAhead = 16;
    size_t position = begin;
    for (size_t r = begin < end ? stream.RunAt(begin) : 0; position < end; ++r) {
        const PixelRun& run = stream.runs[r];
        const size_t stop = std::min(run.count, end - stream.starts[r]);
        const uint8_t* p = run.pixels + (position - stream.starts[r]) * P::kBytes;
        for (size_t i = position - stream.starts[r]; i < stop; ++i, p += P::kBytes, ++position) {
            if constexpr (Form == PixelForm::Bgr24) {
                if (i + kAhead < stop) {
                    const uint8_t* ahead = p + kAhead * P::kBytes;
                    __builtin_prefetch(P::Slot(memory, ahead, P::Decode(ahead)));
                }
            }
            const Colour c = P::Decode(p);
            if (!visit(cache, c, P::Slot(memory, p, c), run.indices + i, position)) {
                last = cache;
                return;
            }
        }
    }
    last = cache;
}

// Which pixels of a stretch became the cached colour, one bit each.
class TookBits {
public:
    explicit TookBits(size_t count) : words_((count + 63) / 64) {}
    void Set(size_t i) { words_[i >> 6] |= uint64_t{1} << (i & 63); }
    bool Test(size_t i) const { return (words_[i >> 6] >> (i & 63)) & 1; }
    // The first pixel whose bit is set, or none.
    std::optional<size_t> First() const
    {
        for (size_t w = 0; w < words_.size(); ++w)
            if (words_[w] != 0)
                return w * 64 + static_cast<size_t>(__builtin_ctzll(words_[w]));
        return std::nullopt;
    }

private:
    std::vector<uint64_t> words_;
};

template <PixelForm Form>
void MatchInOrder(const Stream& stream, const Memory& memory, size_t begin, size_t end, LastMatch& last)
{
    Walk<Form>(stream, memory, begin, end, last, [](LastMatch& cache, const Colour& c, uint8_t* slot, uint8_t* out, size_t) {
        bool took;
        *out = Step(cache, c, slot, took);
        return true;
    });
}

// The first match of a stretch, from a cache that holds nothing.
template <PixelForm Form>
LastMatch MatchFromNothing(const Stream& stream, const Memory& memory, size_t begin, size_t end, TookBits& took)
{
    LastMatch last;
    Walk<Form>(stream, memory, begin, end, last, [&](LastMatch& cache, const Colour& c, uint8_t* slot, uint8_t* out, size_t position) {
        bool tookThis;
        *out = Step(cache, c, slot, tookThis);
        if (tookThis)
            took.Set(position - begin);
        return true;
    });
    return last;
}

// Matches a stretch again from the cache its predecessor left, until the cache
// is the one the first match had at the same pixel: from there on the first
// match stands. Gives whether that happened; last is then left as it is.
//
// Up to the first colour the first match took, every pixel is black (from a
// cache that holds nothing any other colour is taken): black is 0 and leaves
// the cache alone whatever it holds, so those pixels stand as they are, and a
// stretch of black alone passes the cache on unchanged.
template <PixelForm Form>
bool MatchAgainUntilAgreed(const Stream& stream, const Memory& memory, size_t begin, size_t end, const TookBits& took,
                           LastMatch& last)
{
    const std::optional<size_t> firstTaken = took.First();
    if (!firstTaken)
        return false;
    bool guessKnown = false; // before its first search the first match held nothing
    Colour guess{};
    bool agreed = false;
    Walk<Form>(stream, memory, begin + *firstTaken, end, last, [&](LastMatch& cache, const Colour& c, uint8_t* slot, uint8_t* out, size_t position) {
        bool tookThis;
        *out = Step(cache, c, slot, tookThis);
        if (took.Test(position - begin)) {
            guess = c;
            guessKnown = true;
        }
        // The cached index follows from the cached colour: equal colours are equal caches.
        agreed = guessKnown && cache.red == guess.red && cache.green == guess.green && cache.blue == guess.blue;
        return !agreed;
    });
    return agreed;
}

} // namespace

ColourMatcher::ColourMatcher() : ColourMatcher(nullptr) {}

ColourMatcher::ColourMatcher(WorkerPool* pool) : pool_(pool), memory_(std::make_unique<Memory>()) {}

ColourMatcher::~ColourMatcher() = default;

uint8_t ColourMatcher::Match(uint32_t colour)
{
    const Colour c{static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                   static_cast<int>((colour >> 16) & 0xFF)};
    bool took;
    return Step(last_, c, Slot24(*memory_, c), took);
}

template <PixelForm Form>
void ColourMatcher::MatchStream(const PixelRun* runs, size_t runCount)
{
    const Stream stream(runs, runCount);
    // Many more stretches than threads: a thread the system wakes late leaves
    // its share to the others instead of holding up the call.
    const size_t stretches = pool_ && pool_->Width() > 1 ? stream.total / kPixelsPerStretch : 1;
    if (stretches <= 1) {
        MatchInOrder<Form>(stream, *memory_, 0, stream.total, last_);
        return;
    }
    std::vector<size_t> bounds(stretches + 1);
    for (size_t k = 0; k <= stretches; ++k)
        bounds[k] = stream.total / stretches * k + std::min(k, stream.total % stretches);
    std::vector<LastMatch> ends(stretches);
    std::vector<TookBits> took;
    took.reserve(stretches);
    for (size_t k = 0; k < stretches; ++k)
        took.emplace_back(k == 0 ? 0 : bounds[k + 1] - bounds[k]);

    pool_->Run(stretches, [&](size_t k) {
        if (k == 0) {
            ends[0] = last_;
            MatchInOrder<Form>(stream, *memory_, bounds[0], bounds[1], ends[0]);
        } else {
            ends[k] = MatchFromNothing<Form>(stream, *memory_, bounds[k], bounds[k + 1], took[k]);
        }
    });
    LastMatch last = ends[0];
    for (size_t k = 1; k < stretches; ++k)
        if (MatchAgainUntilAgreed<Form>(stream, *memory_, bounds[k], bounds[k + 1], took[k], last))
            last = ends[k];
    last_ = last;
}

void ColourMatcher::MatchRuns(PixelForm form, const PixelRun* runs, size_t runCount)
{
    switch (form) {
    case PixelForm::Rgb555: MatchStream<PixelForm::Rgb555>(runs, runCount); break;
    case PixelForm::Rgb565: MatchStream<PixelForm::Rgb565>(runs, runCount); break;
    case PixelForm::Bgr24: MatchStream<PixelForm::Bgr24>(runs, runCount); break;
    }
}

void ColourMatcher::Match555(const uint8_t* words, size_t count, uint8_t* indices)
{
    const PixelRun run{words, indices, count};
    MatchRuns(PixelForm::Rgb555, &run, 1);
}

void ColourMatcher::Match565(const uint8_t* words, size_t count, uint8_t* indices)
{
    const PixelRun run{words, indices, count};
    MatchRuns(PixelForm::Rgb565, &run, 1);
}

void ColourMatcher::Match24(const uint8_t* pixels, size_t count, uint8_t* indices)
{
    const PixelRun run{pixels, indices, count};
    MatchRuns(PixelForm::Bgr24, &run, 1);
}

ColourMatcher& TheColourMatcher()
{
    static ColourMatcher matcher(&TheWorkerPool());
    return matcher;
}

} // namespace corvisk
