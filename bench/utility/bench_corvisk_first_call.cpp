// The first conversion of a photograph to the palette in a process, when no
// colour has been searched yet: each measurement runs in a fresh child process.

#include "bench_folder.h"
#include "utility/corvisk_binding.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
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

constexpr const char* kChildOption = "--first-call=";

// The photograph of side x side in a file of the run's folder, for a child to read.
const std::string& PhotoFile(int side)
{
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(side);
    if (fresh) {
        it->second = benchsupport::BenchFolder() + "/photo-" + std::to_string(side) + ".bgr";
        const std::vector<uint8_t>& photo = PhotoLike24(side);
        std::FILE* file = std::fopen(it->second.c_str(), "wb");
        const bool written = file && std::fwrite(photo.data(), 1, photo.size(), file) == photo.size();
        if (file)
            std::fclose(file);
        if (!written)
            it->second.clear();
    }
    return it->second;
}

// Seconds of the first conversion in a new process, or a negative number. The
// child is this program started anew, as a program that converts a picture
// is: a process forked from this one would share its pages, and writing them
// would cost it copies a fresh program never makes.
double FirstConversionInAChild(int side)
{
    const std::string& file = PhotoFile(side);
    if (file.empty())
        return -1;
    const std::string option = kChildOption + std::to_string(side) + ":" + file;
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execl("/proc/self/exe", "bench_corvisk_first_call", option.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::string text;
    char buffer[64];
    ssize_t got = 0;
    while (child > 0 && text.size() < 256 && (got = read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (text.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::strtod(text.c_str(), nullptr);
}

// The child's side: "side:file" names the photograph; its seconds go to stdout.
int ConvertFirstThing(const std::string& argument)
{
    const size_t colon = argument.find(':');
    const int side = std::atoi(argument.substr(0, colon).c_str());
    if (colon == std::string::npos || side <= 0)
        return 1;
    std::vector<uint8_t> photo(static_cast<size_t>(Stride24(side)) * side);
    std::FILE* file = std::fopen(argument.substr(colon + 1).c_str(), "rb");
    const bool read = file && std::fread(photo.data(), 1, photo.size(), file) == photo.size();
    if (file)
        std::fclose(file);
    if (!read || !corvisk::IsAvailable())
        return 1;
    std::vector<uint8_t> indices(static_cast<size_t>(side) * side);
    const auto start = std::chrono::steady_clock::now();
    corvisk::ConvertImage(side, side, corvisk::kImage24Bit, photo.data(), corvisk::kImagePaletted, indices.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.9f\n", seconds);
    return 0;
}

void BM_PhotoTo8BitFirstCallInAFreshProcess(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    PhotoFile(side);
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

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0)
        return ConvertFirstThing(argv[1] + std::strlen(kChildOption));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
