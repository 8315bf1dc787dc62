// The first conversion of a photograph to the palette in a process, when no
// colour has been searched yet: each measurement runs in a fresh child process.

#include "utility/corvisk_binding.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

int Stride24(int side)
{
    return (side * 3 + 3) / 4 * 4;
}

uint8_t Clamp(double v)
{
    return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

// The shading of the warm benchmark's photograph, at any size.
const std::vector<uint8_t>& PhotoLike24(int side)
{
    static std::map<int, std::vector<uint8_t>> photos;
    auto [it, fresh] = photos.try_emplace(side);
    if (fresh) {
        std::vector<uint8_t>& image = it->second;
        image.assign(static_cast<size_t>(Stride24(side)) * side, 0);
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0.0, 4.0);
        const double scale = 1024.0 / side;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                uint8_t* p = &image[static_cast<size_t>(y) * Stride24(side) + x * 3];
                const double sx = x * scale, sy = y * scale;
                const double edge = ((int(sx) / 97 + int(sy) / 131) % 3) * 25.0;
                p[2] = Clamp(128 + 90 * std::sin(sx * 0.013 + sy * 0.007) + edge + noise(random));
                p[1] = Clamp(120 + 80 * std::cos(sx * 0.009 - sy * 0.011) + noise(random));
                p[0] = Clamp(110 + 70 * std::sin((sx + sy) * 0.005) - edge + noise(random));
            }
    }
    return it->second;
}

// Seconds of the first conversion in a new process, or a negative number.
double FirstConversionInAChild(int side)
{
    const std::vector<uint8_t>& photo = PhotoLike24(side);
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        double seconds = -1;
        if (corvisk::IsAvailable()) {
            std::vector<uint8_t> indices(static_cast<size_t>(side) * side);
            const auto start = std::chrono::steady_clock::now();
            corvisk::ConvertImage(side, side, corvisk::kImage24Bit, photo.data(), corvisk::kImagePaletted,
                                  indices.data());
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const ssize_t written = write(channel[1], &seconds, sizeof seconds);
        _exit(written == sizeof seconds ? 0 : 1);
    }
    close(channel[1]);
    double seconds = -1;
    if (child < 0 || read(channel[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return seconds;
}

void BM_PhotoTo8BitFirstCallInAFreshProcess(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    PhotoLike24(side);
    for (auto _ : state) {
        const double seconds = FirstConversionInAChild(side);
        if (seconds < 0) {
            state.SkipWithError("the child process could not convert");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PhotoTo8BitFirstCallInAFreshProcess)
    ->Arg(1024)
    ->Arg(4096)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
