// Conversions of whole images through libcorvisk.so, as the programs call it.

#include "utility/corvisk_binding.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 1024;

int Stride24()
{
    return (kSize * 3 + 3) / 4 * 4;
}

uint8_t Clamp(double v)
{
    return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

// Smooth shading with sensor-like noise: many distinct colours, neighbours
// mostly close to each other, as in a photograph.
const std::vector<uint8_t>& PhotoLike24()
{
    static const std::vector<uint8_t> rows = [] {
        std::vector<uint8_t> image(static_cast<size_t>(Stride24()) * kSize, 0);
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0.0, 4.0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                uint8_t* p = &image[static_cast<size_t>(y) * Stride24() + x * 3];
                const double edge = ((x / 97 + y / 131) % 3) * 25.0;
                p[2] = Clamp(128 + 90 * std::sin(x * 0.013 + y * 0.007) + edge + noise(random));
                p[1] = Clamp(120 + 80 * std::cos(x * 0.009 - y * 0.011) + noise(random));
                p[0] = Clamp(110 + 70 * std::sin((x + y) * 0.005) - edge + noise(random));
            }
        return image;
    }();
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
