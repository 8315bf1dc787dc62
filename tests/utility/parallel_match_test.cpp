// The matcher on streams of pixels, in lanes and on many threads, against the
// rule applied to one pixel after another: every index and the cache
// afterwards must be the same, whatever the pixels.
#include "utility/colour_match.h"
#include "utility/first_takes.h"
#include "utility/lane_match.h"
#include "utility/palette_search.h"
#include "utility/worker_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using corvisk::ColourMatcher;
using corvisk::PixelForm;
using corvisk::PixelRun;

constexpr size_t kStretch = ColourMatcher::kPixelsPerStretch;

struct Rgb {
    int red, green, blue;
};

// Pixel i of an image, as a colour.
using Picture = std::function<Rgb(size_t i, std::mt19937& random)>;

std::vector<uint8_t> Encode(PixelForm form, const std::vector<Rgb>& colours)
{
    std::vector<uint8_t> bytes;
    for (const Rgb& c : colours) {
        if (form == PixelForm::Bgr24) {
            bytes.insert(bytes.end(), {uint8_t(c.blue), uint8_t(c.green), uint8_t(c.red)});
            continue;
        }
        const unsigned word = form == PixelForm::Rgb555 ? (c.red >> 3) << 10 | (c.green >> 3) << 5 | (c.blue >> 3)
                                                        : (c.red >> 3) << 11 | (c.green >> 2) << 5 | (c.blue >> 3);
        bytes.insert(bytes.end(), {uint8_t(word & 0xFF), uint8_t(word >> 8)});
    }
    return bytes;
}

// The colour a pixel form keeps of c.
Rgb Kept(PixelForm form, const Rgb& c)
{
    switch (form) {
    case PixelForm::Rgb555: return {c.red & ~7, c.green & ~7, c.blue & ~7};
    case PixelForm::Rgb565: return {c.red & ~7, c.green & ~3, c.blue & ~7};
    case PixelForm::Bgr24: break;
    }
    return c;
}

uint32_t AsColour(const Rgb& c)
{
    return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}

std::vector<Rgb> Paint(const Picture& picture, size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Rgb> colours(count);
    for (size_t i = 0; i < count; ++i)
        colours[i] = picture(i, random);
    return colours;
}

int Clamp(double v)
{
    return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
}

// Smooth shading with a little grain, as in a photograph of 1024 columns.
Rgb Photo(size_t i, std::mt19937& random)
{
    const double x = double(i % 1024) / 1024, y = double(i / 1024) / 1024;
    std::normal_distribution<double> grain(0, 3);
    return {Clamp(128 + 100 * std::sin(6 * x + 2 * y) + grain(random)),
            Clamp(128 + 90 * std::cos(4 * y - 3 * x) + grain(random)),
            Clamp(100 + 80 * std::sin(9 * x * y) + grain(random))};
}

Rgb Noise(size_t, std::mt19937& random)
{
    return {int(random() & 255), int(random() & 255), int(random() & 255)};
}

// Long runs of one colour, black among them, whose edges fall anywhere.
Rgb Runs(size_t i, std::mt19937&)
{
    static const Rgb colours[] = {{200, 40, 40}, {0, 0, 0}, {204, 44, 41}, {10, 200, 90}, {0, 0, 0}, {255, 255, 255}};
    return colours[(i / 9973) % 6];
}

// One colour across every stretch boundary, so no second search ever happens.
Rgb OneColour(size_t, std::mt19937&)
{
    return {90, 120, 150};
}

// A sprite on black: whole stretches of black with a few coloured patches,
// some of them straddling stretch boundaries.
Rgb MostlyBlack(size_t i, std::mt19937& random)
{
    const size_t patch = i % (5 * kStretch / 2);
    if (patch < kStretch / 2 || patch > kStretch / 2 + 700)
        return {0, 0, 0};
    return {int(100 + random() % 60), int(40 + random() % 30), int(random() % 200)};
}

// Colours that each stay near the one before, drifting slowly: the cache keeps
// its colour for long stretches.
Rgb Drift(size_t i, std::mt19937&)
{
    return {int((i / 3000) % 256), int((i / 7000) % 256), 128};
}

struct Case {
    std::string name;
    Picture picture;
    size_t count;
};

std::vector<Case> Cases()
{
    return {
        {"photo", Photo, 1024 * 300},
        {"noise", Noise, 5 * kStretch + 17},
        {"runs", Runs, 9 * kStretch + 1},
        {"one colour", OneColour, 8 * kStretch},
        {"drift", Drift, 8 * kStretch + 3},
        {"mostly black", MostlyBlack, 12 * kStretch + 9},
        {"one pixel", Noise, 1},
        {"just short of two stretches", Photo, 2 * kStretch - 1},
        {"two stretches", Photo, 2 * kStretch},
        {"odd size", Photo, 3 * kStretch + 333},
        {"too few for lanes", Photo, 32 * corvisk::kMatchLanes - 1},
        {"just enough for lanes", Photo, 32 * corvisk::kMatchLanes},
        {"a short last lane", Noise, 32 * corvisk::kMatchLanes + 1},
        {"a stretch and a pixel", Photo, kStretch + 1},
        {"runs across lanes", Runs, kStretch - 3},
    };
}

struct Outcome {
    std::vector<uint8_t> indices;
    ColourMatcher::LastMatch cache;
};

// Matches the pixels in pieces, as consecutive calls of one matcher would.
Outcome MatchAll(ColourMatcher& matcher, PixelForm form, const std::vector<uint8_t>& bytes, size_t count,
                 int calls)
{
    const size_t width = form == PixelForm::Bgr24 ? 3 : 2;
    Outcome outcome;
    outcome.indices.assign(count, 0xEE);
    for (int call = 0; call < calls; ++call) {
        const size_t begin = count * call / calls, end = count * (call + 1) / calls;
        const PixelRun run{bytes.data() + begin * width, outcome.indices.data() + begin, end - begin};
        matcher.MatchRuns(form, &run, 1);
    }
    outcome.cache = matcher.Cache();
    return outcome;
}

// The rule itself: each pixel's colour matched on its own, in order.
Outcome MatchOnePixelAtATime(ColourMatcher& matcher, PixelForm form, const std::vector<Rgb>& colours)
{
    Outcome outcome;
    for (const Rgb& c : colours)
        outcome.indices.push_back(matcher.Match(AsColour(Kept(form, c))));
    outcome.cache = matcher.Cache();
    return outcome;
}

Outcome MatchOnePixelAtATime(PixelForm form, const std::vector<Rgb>& colours)
{
    ColourMatcher matcher(nullptr);
    return MatchOnePixelAtATime(matcher, form, colours);
}

TEST(ParallelMatchColours, EveryIndexAndTheCacheEqualMatchingOnePixelAfterAnother)
{
    corvisk::WorkerPool pool(7);
    for (const PixelForm form : {PixelForm::Rgb555, PixelForm::Rgb565, PixelForm::Bgr24}) {
        for (const Case& c : Cases()) {
            const std::vector<Rgb> colours = Paint(c.picture, c.count, 7);
            const auto bytes = Encode(form, colours);
            const Outcome expected = MatchOnePixelAtATime(form, colours);
            for (const int calls : {1, 3}) {
                for (corvisk::WorkerPool* threads : {static_cast<corvisk::WorkerPool*>(nullptr), &pool}) {
                    ColourMatcher matcher(threads);
                    const Outcome got = MatchAll(matcher, form, bytes, c.count, calls);
                    SCOPED_TRACE(c.name + ", form " + std::to_string(int(form)) + ", calls " + std::to_string(calls) +
                                 (threads ? ", threads" : ", one thread"));
                    EXPECT_TRUE(got.indices == expected.indices);
                    EXPECT_TRUE(got.cache == expected.cache);
                }
            }
        }
    }
}

// The runs of one call form one stream: the cache carries from run to run,
// and empty runs change nothing.
TEST(ParallelMatchColours, RunsOfOneCallAreOneStream)
{
    corvisk::WorkerPool pool(7);
    const size_t count = 6 * kStretch + 5;
    const std::vector<Rgb> colours = Paint(Photo, count, 3);
    const auto bytes = Encode(PixelForm::Bgr24, colours);
    const Outcome expected = MatchOnePixelAtATime(PixelForm::Bgr24, colours);

    for (corvisk::WorkerPool* threads : {static_cast<corvisk::WorkerPool*>(nullptr), &pool}) {
        std::vector<uint8_t> indices(count, 0xEE);
        std::vector<PixelRun> runs;
        for (size_t begin = 0; begin < count;) {
            const size_t length = std::min<size_t>(count - begin, 1 + begin % 50000);
            runs.push_back({bytes.data() + begin * 3, indices.data() + begin, length});
            runs.push_back({bytes.data(), nullptr, 0});
            begin += length;
        }
        ColourMatcher matcher(threads);
        matcher.MatchRuns(PixelForm::Bgr24, runs.data(), runs.size());
        EXPECT_TRUE(indices == expected.indices) << (threads ? "threads" : "one thread");
        EXPECT_TRUE(matcher.Cache() == expected.cache) << (threads ? "threads" : "one thread");
    }
}

TEST(ParallelMatchColours, SingleColoursBetweenStreamsSeeTheCacheTheStreamsLeft)
{
    corvisk::WorkerPool pool(7);
    const size_t count = 4 * kStretch;
    const std::vector<Rgb> colours = Paint(Noise, count, 11);
    ColourMatcher alone(nullptr), together(&pool);
    MatchOnePixelAtATime(alone, PixelForm::Bgr24, colours);
    MatchAll(together, PixelForm::Bgr24, Encode(PixelForm::Bgr24, colours), count, 1);
    for (const uint32_t colour : {0u, 0x102030u, 0x112131u, 0xFFFFFFu, 0x405060u})
        EXPECT_EQ(together.Match(colour), alone.Match(colour)) << colour;
}

// Each lane of every vector form follows the rule on its own colours, from its
// own cache: a colour the rule takes is flagged, black gives 0.
TEST(ParallelMatchLanes, EveryFormMatchesEachLaneAsTheRuleDoes)
{
    constexpr size_t kLanes = corvisk::kMatchLanes;
    constexpr size_t kSteps = 300;
    std::vector<Rgb> colours(kSteps * kLanes);
    std::mt19937 random(9);
    for (size_t i = 0; i < colours.size(); ++i) {
        const size_t lane = i % kLanes, step = i / kLanes;
        colours[i] = step % 7 == 3 ? Rgb{0, 0, 0} : lane % 3 == 0 ? Noise(i, random) : Photo(step * 40 + lane * 9000, random);
    }
    std::vector<uint32_t> packed;
    for (const Rgb& c : colours)
        packed.push_back(AsColour(c) | uint32_t(corvisk::SearchPaletteInOrder(c.red, c.green, c.blue)) << 24);
    for (size_t lane = 0; lane < kLanes; ++lane)
        if (colours[lane].red + colours[lane].green + colours[lane].blue == 0)
            packed[lane] = 0;
    const Rgb laneZeroStart{200, 100, 50};

    std::vector<uint8_t> wantIndices(packed.size()), wantTook(packed.size());
    std::vector<ColourMatcher::LastMatch> wantCaches;
    for (size_t lane = 0; lane < kLanes; ++lane) {
        ColourMatcher rule(nullptr);
        if (lane == 0)
            rule.Match(AsColour(laneZeroStart));
        for (size_t step = 0; step < kSteps; ++step) {
            const size_t at = corvisk::ResultAt(step, lane);
            const ColourMatcher::LastMatch before = rule.Cache();
            wantIndices[at] = rule.Match(AsColour(colours[step * kLanes + lane]));
            wantTook[at] = rule.Cache() == before ? 0 : 1;
        }
        wantCaches.push_back(rule.Cache());
    }

    for (const corvisk::LaneMatchForm form : corvisk::LaneMatchForms()) {
        corvisk::LaneCaches caches;
        for (size_t lane = 0; lane < kLanes; ++lane) {
            const ColourMatcher::LastMatch start =
                lane == 0 ? ColourMatcher::LastMatch{200, 100, 50, corvisk::SearchPaletteInOrder(200, 100, 50)}
                          : ColourMatcher::LastMatch{};
            caches.red[lane] = start.red;
            caches.green[lane] = start.green;
            caches.blue[lane] = start.blue;
            caches.index[lane] = start.index;
        }
        std::vector<uint8_t> indices(packed.size(), 0xEE), took(packed.size(), 0xEE);
        form(packed.data(), kSteps, caches, indices.data(), took.data());
        EXPECT_TRUE(indices == wantIndices);
        EXPECT_TRUE(took == wantTook);
        for (size_t lane = 0; lane < kLanes; ++lane) {
            const ColourMatcher::LastMatch got{caches.red[lane], caches.green[lane], caches.blue[lane],
                                               uint8_t(caches.index[lane])};
            EXPECT_TRUE(got == wantCaches[lane]) << lane;
        }
    }
}

TEST(ParallelMatchLanes, ResultsAreLaidOutStretchByStretchAndFlagsBecomeBits)
{
    constexpr size_t kLanes = corvisk::kMatchLanes;
    for (const size_t steps : {size_t{4}, size_t{16}, size_t{20}, size_t{40}}) {
        std::vector<uint8_t> bySteps(steps * kLanes), stretches(steps * kLanes, 0xEE);
        for (size_t i = 0; i < bySteps.size(); ++i)
            bySteps[i] = uint8_t(i * 7 + i / 251);
        corvisk::StretchesFromSteps(bySteps.data(), steps, stretches.data());
        for (size_t lane = 0; lane < kLanes; ++lane)
            for (size_t s = 0; s < steps; ++s)
                ASSERT_EQ(stretches[lane * steps + s], bySteps[corvisk::ResultAt(s, lane)])
                    << steps << " " << lane << " " << s;
    }
    std::mt19937 random(2);
    std::vector<uint8_t> flags(64);
    for (uint8_t& flag : flags)
        flag = random() & 1;
    for (size_t count = 0; count <= 64; ++count) {
        uint64_t want = 0;
        for (size_t k = 0; k < count; ++k)
            want |= uint64_t{flags[k]} << k;
        EXPECT_EQ(corvisk::FlagBits(flags.data(), count), want) << count;
    }
}

// Flags handed over in pieces of any length: the first one set is found, and
// every flag from it on is kept up to the limit, none after.
TEST(ParallelMatchFirstTakes, KeepsTheFlagsFromTheFirstOneSetUpToItsLimit)
{
    constexpr size_t kKept = corvisk::FirstTakes::kKept;
    std::mt19937 random(4);
    std::vector<uint8_t> flags(300, 0);
    for (size_t i = 300; i < 300 + kKept + 200; ++i)
        flags.push_back(i == 300 || random() % 3 == 0);
    corvisk::FirstTakes takes;
    EXPECT_FALSE(takes.First());
    for (size_t at = 0; at < flags.size();) {
        const size_t piece = std::min<size_t>(flags.size() - at, 1 + random() % 97);
        takes.Add(at, flags.data() + at, piece);
        at += piece;
    }
    ASSERT_TRUE(takes.First());
    EXPECT_EQ(*takes.First(), 300u);
    for (size_t i = 300; i < flags.size(); ++i) {
        ASSERT_EQ(takes.Kept(i), i < 300 + kKept) << i;
        ASSERT_EQ(takes.Wants(i), i < 300 + kKept) << i;
        if (takes.Kept(i)) {
            ASSERT_EQ(takes.Test(i), flags[i] != 0) << i;
        }
    }
}

TEST(ParallelMatchPaletteSearch, EveryVectorSearchGivesTheEntryOfTheOneAtATimeSearch)
{
    for (const corvisk::PaletteSearchForm search : corvisk::PaletteSearchForms()) {
        std::mt19937 random(5);
        for (int i = 0; i < 200000; ++i) {
            const int red = int(random() & 255), green = int(random() & 255), blue = int(random() & 255);
            ASSERT_EQ(search(red, green, blue), corvisk::SearchPaletteInOrder(red, green, blue))
                << red << " " << green << " " << blue;
        }
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(search(v, v, v), corvisk::SearchPaletteInOrder(v, v, v)) << v;
    }
}

// SearchPalette reads only the entries that can be nearest to a colour's
// part of the colour cube; for every colour, each of its forms must give what
// a search of every entry gives. Four threads ask for the same parts at once,
// so that parts are also made while others ask for them.
TEST(ParallelMatchPaletteSearch, EachSearchByPartsGivesTheEntryOfTheSearchOfEveryEntryForEveryColour)
{
    const corvisk::PaletteSearchForm everyEntry = corvisk::PaletteSearchForms().front();
    for (const corvisk::PaletteSearchForm byParts : corvisk::PaletteCellSearchForms()) {
        constexpr int kThreads = 4;
        std::vector<std::string> firstMismatch(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int red = 0; red < 256; ++red)
                    for (int green = 0; green < 256; ++green)
                        for (int blue = t; blue < 256; blue += kThreads)
                            if (byParts(red, green, blue) != everyEntry(red, green, blue) && firstMismatch[t].empty())
                                firstMismatch[t] = std::to_string(red) + " " + std::to_string(green) + " "
                                    + std::to_string(blue);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(firstMismatch[t], "") << "thread " << t;
    }
    EXPECT_EQ(corvisk::SearchPalette(200, 100, 50), everyEntry(200, 100, 50));
}

TEST(ParallelMatchWorkerPool, RunsEveryTaskOnceAndCanBeCalledAgain)
{
    corvisk::WorkerPool pool(3);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{4}, size_t{37}}) {
        std::vector<int> runs(count, 0);
        pool.Run(count, [&](size_t i) { ++runs[i]; });
        EXPECT_EQ(std::vector<int>(count, 1), runs) << count;
    }
}

// Threads still busy with one call, or just woken, must never run a task of
// it under the next call's numbers: calls in quick succession, from two
// callers, each see every one of their own tasks run once.
TEST(ParallelMatchWorkerPool, CallsInQuickSuccessionRunOnlyTheirOwnTasks)
{
    corvisk::WorkerPool pool(5);
    constexpr int kCalls = 500;
    auto callMany = [&pool](int salt, std::vector<std::vector<int>>& runs) {
        runs.assign(kCalls, {});
        for (int call = 0; call < kCalls; ++call) {
            const size_t count = 2 + static_cast<size_t>((call * 7 + salt) % 23);
            std::vector<int>& mine = runs[static_cast<size_t>(call)];
            mine.assign(count, 0);
            pool.Run(count, [&mine](size_t i) { __atomic_add_fetch(&mine[i], 1, __ATOMIC_RELAXED); });
        }
    };
    std::vector<std::vector<int>> first, second;
    std::thread other([&] { callMany(3, second); });
    callMany(0, first);
    other.join();
    for (const auto* runs : {&first, &second})
        for (const std::vector<int>& call : *runs)
            ASSERT_EQ(std::vector<int>(call.size(), 1), call);
}

} // namespace
