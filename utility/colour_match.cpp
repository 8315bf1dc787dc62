#include "utility/colour_match.h"

#include "utility/first_takes.h"
#include "utility/lane_match.h"
#include "utility/mapped_table.h"
#include "utility/worker_pool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace corvisk {

struct ColourMatcher::Memory {
    // 5-5-5 and 5-6-5 words: each word's colour and result, packed as the
    // lanes read them (see PackedColour).
    MappedTable found555{(size_t{1} << 15) * sizeof(uint32_t)};
    MappedTable found565{(size_t{1} << 16) * sizeof(uint32_t)};
    // 24-bit colours: each colour's result.
    MappedTable found24{size_t{1} << 24};
    // What the stretches of the last call took at first.
    std::vector<FirstTakes> firstTakes;
};

namespace {

using LastMatch = ColourMatcher::LastMatch;
using Memory = ColourMatcher::Memory;

struct Colour {
    int red;
    int green;
    int blue;
};

// A colour with its search result, as the lanes read it: red in bits 0-7,
// green 8-15, blue 16-23, the result 24-31; black is 0.
uint32_t PackedColour(const Colour& c, uint8_t index)
{
    return static_cast<uint32_t>(c.red) | static_cast<uint32_t>(c.green) << 8 | static_cast<uint32_t>(c.blue) << 16 |
           static_cast<uint32_t>(index) << 24;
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

// Each pixel form's decoding and where its colours' results are remembered:
// Slot gives a colour's entry in the form's table (0: not searched yet, since
// a search never gives 0), or null when there is no memory for it. Threads
// that match at once share the memory; they can only ever write the same
// entry for the same colour.
template <PixelForm Form>
struct Pixels;

template <>
struct Pixels<PixelForm::Rgb555> {
    static constexpr size_t kBytes = 2;
    using Entry = uint32_t;
    // The top bit is no part of the colour.
    static unsigned Word(const uint8_t* p) { return (p[0] | p[1] << 8) & 0x7FFF; }
    static Colour Decode(const uint8_t* p)
    {
        const unsigned v = Word(p);
        return {static_cast<int>(((v >> 10) & 31) << 3), static_cast<int>(((v >> 5) & 31) << 3),
                static_cast<int>((v & 31) << 3)};
    }
    static Entry* Table(const Memory& memory) { return reinterpret_cast<Entry*>(memory.found555.Bytes()); }
    static Entry* Slot(Entry* table, const uint8_t* p, const Colour&) { return table ? table + Word(p) : nullptr; }
};

template <>
struct Pixels<PixelForm::Rgb565> {
    static constexpr size_t kBytes = 2;
    using Entry = uint32_t;
    static unsigned Word(const uint8_t* p) { return p[0] | p[1] << 8; }
    static Colour Decode(const uint8_t* p)
    {
        const unsigned v = Word(p);
        return {static_cast<int>(((v >> 11) & 31) << 3), static_cast<int>(((v >> 5) & 63) << 2),
                static_cast<int>((v & 31) << 3)};
    }
    static Entry* Table(const Memory& memory) { return reinterpret_cast<Entry*>(memory.found565.Bytes()); }
    static Entry* Slot(Entry* table, const uint8_t* p, const Colour&) { return table ? table + Word(p) : nullptr; }
};

template <>
struct Pixels<PixelForm::Bgr24> {
    static constexpr size_t kBytes = 3;
    using Entry = uint8_t;
    static Colour Decode(const uint8_t* p) { return {p[2], p[1], p[0]}; }
    static Entry* Table(const Memory& memory) { return memory.found24.Bytes(); }
    static Entry* Slot(Entry* table, const Colour& c)
    {
        if (!table)
            return nullptr;
        return table + (kSpread[static_cast<size_t>(c.red)] | kSpread[static_cast<size_t>(c.green)] << 1 |
                        kSpread[static_cast<size_t>(c.blue)] << 2);
    }
    static Entry* Slot(Entry* table, const uint8_t*, const Colour& c) { return Slot(table, c); }
};

uint8_t Remembered(const uint8_t* slot)
{
    return slot ? __atomic_load_n(slot, __ATOMIC_RELAXED) : 0;
}

uint8_t Remembered(const uint32_t* slot)
{
    return slot ? static_cast<uint8_t>(__atomic_load_n(slot, __ATOMIC_RELAXED) >> 24) : 0;
}

void Remember(uint8_t* slot, const Colour&, uint8_t index)
{
    if (slot)
        __atomic_store_n(slot, index, __ATOMIC_RELAXED);
}

void Remember(uint32_t* slot, const Colour& c, uint8_t index)
{
    if (slot)
        __atomic_store_n(slot, PackedColour(c, index), __ATOMIC_RELAXED);
}

// All bits set when c is not black.
inline int NotBlack(const Colour& c)
{
    return -static_cast<int>((c.red | c.green | c.blue) != 0);
}

// All bits set when the rule takes c as the new cached colour.
inline int Takes(const LastMatch& last, const Colour& c, int notBlack)
{
    // dR + dG + floor(dB / 3) < 8, without the division.
    const int distance = 3 * (std::abs(c.red - last.red) + std::abs(c.green - last.green)) + std::abs(c.blue - last.blue);
    // Masks rather than branches: whether a pixel is near the last one
    // follows no pattern a processor could predict.
    const int notNear = (23 - distance) >> 31;
    return notNear & notBlack;
}

// The cache after a pixel, and the pixel's index; index is c's search result
// and need only be right when c is taken.
inline uint8_t TakeOrKeep(LastMatch& last, const Colour& c, int index, int take, int notBlack)
{
    last.red = (c.red & take) | (last.red & ~take);
    last.green = (c.green & take) | (last.green & ~take);
    last.blue = (c.blue & take) | (last.blue & ~take);
    last.index = static_cast<uint8_t>((index & take) | (last.index & ~take));
    return static_cast<uint8_t>(last.index & notBlack);
}

// One pixel of the rule; took: the pixel became the cached colour.
template <class Entry>
inline uint8_t Step(LastMatch& last, const Colour& c, Entry* slot, bool& took)
{
    const int notBlack = NotBlack(c);
    const int take = Takes(last, c, notBlack);
    uint8_t index = Remembered(slot);
    // One test rather than two: whether a colour was searched before is as
    // hard to predict as whether it is near; both together are rare.
    const int searchNow = take & -static_cast<int>(index == 0);
    if (searchNow != 0) [[unlikely]] {
        index = SearchPalette(c.red, c.green, c.blue);
        Remember(slot, c, index);
    }
    took = take != 0;
    return TakeOrKeep(last, c, index, take, notBlack);
}

// One pixel of the rule for a packed colour.
inline uint8_t StepPacked(LastMatch& last, uint32_t packed, bool& took)
{
    const Colour c{static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                   static_cast<int>((packed >> 16) & 0xFF)};
    const int notBlack = NotBlack(c);
    const int take = Takes(last, c, notBlack);
    took = take != 0;
    return TakeOrKeep(last, c, static_cast<int>(packed >> 24), take, notBlack);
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
    typename P::Entry* const table = P::Table(memory);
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
                    __builtin_prefetch(P::Slot(table, ahead, P::Decode(ahead)));
                }
            }
            const Colour c = P::Decode(p);
            if (!visit(cache, c, P::Slot(table, p, c), run.indices + i, position)) {
                last = cache;
                return;
            }
        }
    }
    last = cache;
}

// Positions begin to end one after another from cache, which is left as the
// rule leaves it; took, when given, learns which pixels became the cached
// colour (offsets from begin).
template <PixelForm Form>
void MatchOneByOne(const Stream& stream, const Memory& memory, size_t begin, size_t end, LastMatch& cache,
                   FirstTakes* took)
{
    Walk<Form>(stream, memory, begin, end, cache, [&](LastMatch& last, const Colour& c, auto* slot, uint8_t* out, size_t position) {
        bool tookThis;
        *out = Step(last, c, slot, tookThis);
        if (took) {
            const uint8_t flag = tookThis;
            took->Add(position - begin, &flag, 1);
        }
        return true;
    });
}

// Calls piece(pixels, indices, count, position) for each part of positions
// begin to end that lies in one run, in order.
template <PixelForm Form, class Piece>
void ForEachPiece(const Stream& stream, size_t begin, size_t end, Piece piece)
{
    if (begin >= end)
        return;
    for (size_t r = stream.RunAt(begin), position = begin; position < end; ++r) {
        const PixelRun& run = stream.runs[r];
        const size_t from = position - stream.starts[r];
        const size_t to = std::min(run.count, end - stream.starts[r]);
        if (to > from)
            piece(run.pixels + from * Pixels<Form>::kBytes, run.indices + from, to - from, position);
        position += to - from;
    }
}

// A chunk of the stream cut into one stretch a lane: steps pixels each from
// begin, the last ones shorter or empty.
struct LaneSplit {
    size_t begin;
    size_t end;
    size_t steps;
    size_t LaneBegin(size_t lane) const { return std::min(end, begin + lane * steps); }
    size_t LaneEnd(size_t lane) const { return std::min(end, begin + (lane + 1) * steps); }
};

// A chunk's colours as the lanes read them and what the lanes give back,
// laid out step by step (see MatchLanes); kept by each thread from call to
// call.
struct LaneScratch {
    std::vector<uint32_t> packed;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> took;
    std::vector<uint8_t> stretches; // indices and took, laid out stretch by stretch
    void Resize(size_t size)
    {
        stretches.resize(2 * size);
        packed.resize(size);
        indices.resize(size);
        took.resize(size);
    }
};

// This thread's scratch, one for every pixel form.
LaneScratch& ThreadScratch()
{
    thread_local LaneScratch scratch;
    return scratch;
}

// The pixel with its colour's search result, searching a colour not seen
// before (that changes no result: the search depends on the colour alone).
template <class Entry>
uint32_t Resolve(const Colour& c, Entry* slot)
{
    if (NotBlack(c) == 0)
        return 0;
    uint8_t index = Remembered(slot);
    if (index == 0) {
        index = SearchPalette(c.red, c.green, c.blue);
        Remember(slot, c, index);
    }
    return PackedColour(c, index);
}

template <PixelForm Form>
uint32_t Resolve(typename Pixels<Form>::Entry* table, const uint8_t* p)
{
    using P = Pixels<Form>;
    if constexpr (Form != PixelForm::Bgr24) {
        // A word's entry is what this gives, once searched; black is never
        // searched and stays 0.
        if (table) {
            const uint32_t entry = __atomic_load_n(table + P::Word(p), __ATOMIC_RELAXED);
            if (entry != 0 || P::Word(p) == 0)
                return entry;
        }
    }
    const Colour c = P::Decode(p);
    return Resolve(c, P::Slot(table, p, c));
}

// Every pixel of the chunk resolved into its lane's place; the steps after a
// lane's end are black, which the rule passes by.
template <PixelForm Form>
void ResolveChunk(const Stream& stream, const Memory& memory, const LaneSplit& split, uint32_t* packed)
{
    using P = Pixels<Form>;
    typename P::Entry* const table = P::Table(memory);
    for (size_t lane = 0; lane < kMatchLanes; ++lane) {
        uint32_t* out = packed + lane;
        ForEachPiece<Form>(stream, split.LaneBegin(lane), split.LaneEnd(lane), [&](const uint8_t* pixels, uint8_t*, size_t count, size_t) {
            if constexpr (Form == PixelForm::Bgr24) {
                // Photographs bring a new colour at nearly every pixel, spread
                // over the table: each slot is found and asked for kAhead
                // pixels before it is read.
                constexpr size_t kAhead = 32;
                uint8_t* slots[kAhead];
                for (size_t i = 0; i < std::min(count, kAhead); ++i) {
                    slots[i] = P::Slot(table, P::Decode(pixels + i * 3));
                    __builtin_prefetch(slots[i]);
                }
                for (size_t i = 0; i < count; ++i, out += kMatchLanes) {
                    uint8_t* const slot = slots[i % kAhead];
                    if (i + kAhead < count) {
                        uint8_t* const ahead = P::Slot(table, P::Decode(pixels + (i + kAhead) * 3));
                        __builtin_prefetch(ahead);
                        slots[i % kAhead] = ahead;
                    }
                    const Colour c = P::Decode(pixels + i * 3);
                    // Black's slot is never written: it stays 0 and goes the long way.
                    const uint8_t index = table ? __atomic_load_n(slot, __ATOMIC_RELAXED) : 0;
                    *out = index != 0 ? PackedColour(c, index) : Resolve(c, slot);
                }
            } else if (table) {
                // A word's entry is what Resolve gives, once searched; black is
                // never searched and stays 0.
                for (size_t i = 0; i < count; ++i, out += kMatchLanes) {
                    const uint8_t* p = pixels + i * P::kBytes;
                    const uint32_t entry = __atomic_load_n(table + P::Word(p), __ATOMIC_RELAXED);
                    *out = entry != 0 || P::Word(p) == 0 ? entry : Resolve<Form>(table, p);
                }
            } else {
                for (size_t i = 0; i < count; ++i, out += kMatchLanes)
                    *out = Resolve<Form>(table, pixels + i * P::kBytes);
            }
        });
        for (size_t s = split.LaneEnd(lane) - split.LaneBegin(lane); s < split.steps; ++s, out += kMatchLanes)
            *out = 0;
    }
}

// The lanes' indices into the runs, and which pixels they took (offsets from
// tookBase) when wanted.
template <PixelForm Form>
void ScatterChunk(const Stream& stream, const LaneSplit& split, LaneScratch& scratch, FirstTakes* took,
                  size_t tookBase)
{
    const size_t size = split.steps * kMatchLanes;
    StretchesFromSteps(scratch.indices.data(), split.steps, scratch.stretches.data());
    if (took && !took->Wants(split.begin - tookBase))
        took = nullptr;
    if (took)
        StretchesFromSteps(scratch.took.data(), split.steps, scratch.stretches.data() + size);
    for (size_t lane = 0; lane < kMatchLanes; ++lane) {
        const uint8_t* from = scratch.stretches.data() + lane * split.steps;
        ForEachPiece<Form>(stream, split.LaneBegin(lane), split.LaneEnd(lane), [&](const uint8_t*, uint8_t* indices, size_t count, size_t position) {
            std::memcpy(indices, from, count);
            if (took)
                took->Add(position - tookBase, from + size, count);
            from += count;
        });
    }
}

LastMatch LaneCache(const LaneCaches& caches, size_t lane)
{
    return {caches.red[lane], caches.green[lane], caches.blue[lane], static_cast<uint8_t>(caches.index[lane])};
}

// A lane matched from nothing, matched again from the cache the lane before it
// really left, as MatchAgainUntilAgreed does for a stretch. Gives whether the
// two matches came to agree; if not, cache is left as after the lane.
bool MatchLaneAgain(LaneScratch& scratch, size_t lane, size_t steps, LastMatch& cache)
{
    const uint32_t* packed = scratch.packed.data() + lane;
    uint8_t* indices = scratch.indices.data();
    uint8_t* took = scratch.took.data();
    // Black up to the first colour taken: passed by four steps at a time.
    size_t s = 0;
    while (s < steps && std::memcmp(took + ResultAt(s, lane), "\0\0\0\0", kStepsPerGroup) == 0)
        s += kStepsPerGroup;
    while (s < steps && !took[ResultAt(s, lane)])
        ++s;
    uint32_t guess = 0; // the first match's cached colour, from the first step on
    for (; s < steps; ++s) {
        const size_t at = ResultAt(s, lane);
        const uint32_t colour = packed[s * kMatchLanes];
        if (took[at])
            guess = colour & 0xFFFFFF;
        bool tookThis;
        indices[at] = StepPacked(cache, colour, tookThis);
        took[at] = tookThis;
        // The cached index follows from the cached colour: equal colours are equal caches.
        if (cache.red == static_cast<int>(guess & 0xFF) && cache.green == static_cast<int>((guess >> 8) & 0xFF) &&
            cache.blue == static_cast<int>(guess >> 16))
            return true;
    }
    return false;
}

// Positions begin to end, at most a chunk, from cache, as MatchOneByOne
// does: every lane takes a part of them from nothing, and each lane but the
// first is then matched again from the cache the one before it left.
template <PixelForm Form>
void MatchChunkInLanes(const Stream& stream, const Memory& memory, size_t begin, size_t end, LastMatch& cache,
                       FirstTakes* took, size_t tookBase)
{
    LaneScratch& scratch = ThreadScratch();
    const size_t perLane = (end - begin + kMatchLanes - 1) / kMatchLanes;
    const LaneSplit split{begin, end, (perLane + kStepsPerGroup - 1) / kStepsPerGroup * kStepsPerGroup};
    scratch.Resize(split.steps * kMatchLanes);
    ResolveChunk<Form>(stream, memory, split, scratch.packed.data());
    LaneCaches caches;
    const LastMatch nothing;
    for (size_t lane = 0; lane < kMatchLanes; ++lane) {
        const LastMatch& from = lane == 0 ? cache : nothing;
        caches.red[lane] = from.red;
        caches.green[lane] = from.green;
        caches.blue[lane] = from.blue;
        caches.index[lane] = from.index;
    }
    MatchLanes(scratch.packed.data(), split.steps, caches, scratch.indices.data(), scratch.took.data());
    LastMatch last = LaneCache(caches, 0);
    for (size_t lane = 1; lane < kMatchLanes && split.LaneBegin(lane) < end; ++lane) {
        // A lane that never took a colour is all black and passes the cache on.
        if (caches.red[lane] == LastMatch{}.red)
            continue;
        if (MatchLaneAgain(scratch, lane, split.steps, last))
            last = LaneCache(caches, lane);
    }
    ScatterChunk<Form>(stream, split, scratch, took, tookBase);
    cache = last;
}

// What MatchOneByOne gives, in lanes where there are enough pixels for them.
template <PixelForm Form>
void MatchPart(const Stream& stream, const Memory& memory, size_t begin, size_t end, LastMatch& cache,
               FirstTakes* took)
{
    constexpr size_t kFewestForLanes = 32 * kMatchLanes;
    if (end - begin < kFewestForLanes) {
        MatchOneByOne<Form>(stream, memory, begin, end, cache, took);
        return;
    }
    for (size_t from = begin; from < end; from += ColourMatcher::kPixelsPerChunk)
        MatchChunkInLanes<Form>(stream, memory, from, std::min(end, from + ColourMatcher::kPixelsPerChunk), cache,
                                took, begin);
}

// Matches a stretch again from the cache its predecessor left, until the cache
// is the one the first match had at the same pixel: from there on the first
// match stands. Gives whether that happened; last is then left as it is.
// Should the two not agree while what the first match took is known, the rest
// of the stretch is matched anew, and last is left as after it.
//
// Up to the first colour the first match took, every pixel is black (from a
// cache that holds nothing any other colour is taken): black is 0 and leaves
// the cache alone whatever it holds, so those pixels stand as they are, and a
// stretch of black alone passes the cache on unchanged.
template <PixelForm Form>
bool MatchAgainUntilAgreed(const Stream& stream, const Memory& memory, size_t begin, size_t end,
                           const FirstTakes& took, LastMatch& last)
{
    const std::optional<size_t> firstTaken = took.First();
    if (!firstTaken)
        return false;
    bool guessKnown = false; // before its first search the first match held nothing
    Colour guess{};
    bool agreed = false;
    size_t unknownFrom = end;
    Walk<Form>(stream, memory, begin + *firstTaken, end, last, [&](LastMatch& cache, const Colour& c, auto* slot, uint8_t* out, size_t position) {
        if (!took.Kept(position - begin)) {
            unknownFrom = position;
            return false;
        }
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
    if (!agreed && unknownFrom < end)
        MatchOneByOne<Form>(stream, memory, unknownFrom, end, last, nullptr);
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
    return Step(last_, c, Pixels<PixelForm::Bgr24>::Slot(memory_->found24.Bytes(), c), took);
}

template <PixelForm Form>
void ColourMatcher::MatchStream(const PixelRun* runs, size_t runCount)
{
    const Stream stream(runs, runCount);
    // Many more stretches than threads: a thread the system wakes late leaves
    // its share to the others instead of holding up the call.
    const size_t stretches = pool_ && pool_->Width() > 1 ? stream.total / kPixelsPerStretch : 1;
    if (stretches <= 1) {
        MatchPart<Form>(stream, *memory_, 0, stream.total, last_, nullptr);
        return;
    }
    std::vector<size_t> bounds(stretches + 1);
    for (size_t k = 0; k <= stretches; ++k)
        bounds[k] = stream.total / stretches * k + std::min(k, stream.total % stretches);
    std::vector<LastMatch> ends(stretches);
    // Kept from call to call: a large image has a thousand stretches, and
    // memory new to the process costs more than setting it.
    std::vector<FirstTakes>& took = memory_->firstTakes;
    took.assign(stretches, FirstTakes{});

    // The threads start far apart in the picture and each goes on with the
    // stretch after its last: neighbours share colours, so each thread keeps
    // finding its own in its cache, and threads seldom write the same parts
    // of the remembered results at once.
    const size_t width = pool_->Width();
    const size_t perThread = (stretches + width - 1) / width;
    std::vector<size_t> order;
    order.reserve(stretches);
    for (size_t row = 0; row < perThread; ++row)
        for (size_t thread = 0; thread < width; ++thread)
            if (thread * perThread + row < stretches)
                order.push_back(thread * perThread + row);

    pool_->Run(stretches, [&](size_t task) {
        const size_t k = order[task];
        ends[k] = k == 0 ? last_ : LastMatch{};
        MatchPart<Form>(stream, *memory_, bounds[k], bounds[k + 1], ends[k], k == 0 ? nullptr : &took[k]);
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
