// Conversions of whole images through libcorvisk.so, as the programs call it.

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

void Convert(benchmark::State& state, int from, const std::vector<uint8_t>& source, int to, size_t outBytes)
{
    if (!corvisk::IsAvailable()) {
        state.SkipWithError(corvisk::LoadError());
        return;
    }
    std::vector<uint8_t> out(outBytes);
    for (auto _ : state) {
        corvisk::ConvertImage(kSize, kSize, from, source.data(), to, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

// The first image of a process: every new colour is searched once.
void BM_PhotoTo8BitFirstTime(benchmark::State& state)
{
    const std::vector<uint8_t>& source = PhotoLike24();
    Convert(state, corvisk::kImage24Bit, source, corvisk::kImagePaletted, static_cast<size_t>(kSize) * kSize);
}
BENCHMARK(BM_PhotoTo8BitFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PhotoTo8Bit(benchmark::State& state)
{
    Convert(state, corvisk::kImage24Bit, PhotoLike24(), corvisk::kImagePaletted, static_cast<size_t>(kSize) * kSize);
}
BENCHMARK(BM_PhotoTo8Bit)->Unit(benchmark::kMillisecond);

void BM_565To8Bit(benchmark::State& state)
{
    Convert(state, corvisk::kImage565, PhotoLike565(), corvisk::kImagePaletted, static_cast<size_t>(kSize) * kSize);
}
BENCHMARK(BM_565To8Bit)->Unit(benchmark::kMillisecond);

void BM_MostlyBlack565To8Bit(benchmark::State& state)
{
    Convert(state, corvisk::kImage565, MostlyBlack565(), corvisk::kImagePaletted, static_cast<size_t>(kSize) * kSize);
}
BENCHMARK(BM_MostlyBlack565To8Bit)->Unit(benchmark::kMillisecond);

void BM_8BitTo565(benchmark::State& state)
{
    Convert(state, corvisk::kImagePaletted, PhotoLikeIndices(), corvisk::kImage565,
            static_cast<size_t>(kSize) * kSize * 2);
}
BENCHMARK(BM_8BitTo565)->Unit(benchmark::kMillisecond);

// For scale: copying the bytes of the 24-bit photo, and of its 5-6-5 form.
void Copy(benchmark::State& state, const std::vector<uint8_t>& source)
{
    std::vector<uint8_t> out(source.size());
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_MemcpyOfThePhoto(benchmark::State& state)
{
    Copy(state, PhotoLike24());
}
BENCHMARK(BM_MemcpyOfThePhoto)->Unit(benchmark::kMillisecond);

void BM_MemcpyOfThe565Photo(benchmark::State& state)
{
    Copy(state, PhotoLike565());
}
BENCHMARK(BM_MemcpyOfThe565Photo)->Unit(benchmark::kMillisecond);

} // namespace
