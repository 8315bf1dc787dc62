// Conversions of whole images through libcorvisk.so, as the programs call it,
// beside copies of the same bytes. Goals: the warm photo to the palette at most
// 10 times a copy of its 3 MB, its 5-6-5 form at most 5 times a copy of its 2 MB,
// palette indices to 5-6-5 under 2 ms. The first call in a process has its goal
// in bench_corvisk_first_call, which runs it in a fresh process.

#include "bench_goal.h"
#include "photo_like_image.h"
#include "utility/corvisk_binding.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSize = 1024;

const std::vector<uint8_t>& PhotoLike24()
{
    static const std::vector<uint8_t> rows = benchsupport::PhotoLikeImage24(kSize);
    return rows;
}

const std::vector<uint8_t>& PhotoLike565()
{
    static const std::vector<uint8_t> words = [] {
        std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize * 2);
        corvisk::ConvertImage(kSize, kSize, corvisk::kImage24Bit, PhotoLike24().data(), corvisk::kImage565,
                              out.data());
        return out;
    }();
    return words;
}

// A sprite on black, as the games' sprites are drawn: the photograph in a
// few bands, black everywhere else.
const std::vector<uint8_t>& MostlyBlack565()
{
    static const std::vector<uint8_t> words = [] {
        std::vector<uint8_t> out = PhotoLike565();
        for (size_t i = 0; i < out.size() / 2; ++i)
            if ((i / kSize) % 256 >= 32) {
                out[2 * i] = 0;
                out[2 * i + 1] = 0;
            }
        return out;
    }();
    return words;
}

const std::vector<uint8_t>& PhotoLikeIndices()
{
    static const std::vector<uint8_t> indices = [] {
        std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize);
        corvisk::ConvertImage(kSize, kSize, corvisk::kImage24Bit, PhotoLike24().data(), corvisk::kImagePaletted,
                              out.data());
        return out;
    }();
    return indices;
}

// For scale: copying the bytes of the 24-bit photo, and of its 5-6-5 form.
void Copy(benchmark::State& state, const std::vector<uint8_t>& source, const char* yardstick)
{
    std::vector<uint8_t> out(source.size());
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    benchsupport::NoteYardstick(state, yardstick, benchsupport::SecondsPerIteration(state, start));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_MemcpyOfThePhoto(benchmark::State& state)
{
    Copy(state, PhotoLike24(), "memcpy_photo");
}
BENCHMARK(BM_MemcpyOfThePhoto)->Unit(benchmark::kMillisecond);

// Gives back the seconds of one conversion.
double Convert(benchmark::State& state, int from, const std::vector<uint8_t>& source, int to, size_t outBytes)
{
    if (!corvisk::IsAvailable()) {
        state.SkipWithError(corvisk::LoadError());
        return 0;
    }
    std::vector<uint8_t> out(outBytes);
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        corvisk::ConvertImage(kSize, kSize, from, source.data(), to, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
    return benchsupport::SecondsPerIteration(state, start);
}

// The first image of a process: every new colour is searched once.
void BM_PhotoTo8BitFirstTime(benchmark::State& state)
{
    const std::vector<uint8_t>& source = PhotoLike24();
    Convert(state, corvisk::kImage24Bit, source, corvisk::kImagePaletted, static_cast<size_t>(kSize) * kSize);
    benchsupport::ReportNoGoal(state, "the first call's is in bench_corvisk_first_call");
}
BENCHMARK(BM_PhotoTo8BitFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PhotoTo8Bit(benchmark::State& state)
{
    const double seconds = Convert(state, corvisk::kImage24Bit, PhotoLike24(), corvisk::kImagePaletted,
                                   static_cast<size_t>(kSize) * kSize);
    benchsupport::ReportGoalAgainst(state, seconds, "memcpy_photo", 10);
}
BENCHMARK(BM_PhotoTo8Bit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library makes the 5-6-5 form from the photo, so it is copied only after
// the first conversion has been measured.
void BM_MemcpyOfThe565Photo(benchmark::State& state)
{
    Copy(state, PhotoLike565(), "memcpy_565");
}
BENCHMARK(BM_MemcpyOfThe565Photo)->Unit(benchmark::kMillisecond);

void BM_565To8Bit(benchmark::State& state)
{
    const double seconds = Convert(state, corvisk::kImage565, PhotoLike565(), corvisk::kImagePaletted,
                                   static_cast<size_t>(kSize) * kSize);
    benchsupport::ReportGoalAgainst(state, seconds, "memcpy_565", 5);
}
BENCHMARK(BM_565To8Bit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MostlyBlack565To8Bit(benchmark::State& state)
{
    Convert(state, corvisk::kImage565, MostlyBlack565(), corvisk::kImagePaletted, static_cast<size_t>(kSize) * kSize);
    benchsupport::ReportNoGoal(state, "a game sprite's picture on black, beside the photo");
}
BENCHMARK(BM_MostlyBlack565To8Bit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_8BitTo565(benchmark::State& state)
{
    const double seconds = Convert(state, corvisk::kImagePaletted, PhotoLikeIndices(), corvisk::kImage565,
                                   static_cast<size_t>(kSize) * kSize * 2);
    benchsupport::ReportGoalUnder(state, seconds, 2);
}
BENCHMARK(BM_8BitTo565)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
