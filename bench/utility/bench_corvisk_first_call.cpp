// The first conversion of a photograph to the palette in a process, when no
// colour has been searched yet: each measurement runs in a fresh child process.
// Goals: 1024 x 1024 under 10 ms, 4096 x 4096 under 80 ms.

#include "bench_folder.h"
#include "bench_goal.h"
#include "fresh_run.h"
#include "photo_like_image.h"
#include "platform/file_io.h"
#include "utility/corvisk_binding.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kChildOption = "--first-call=";

double GoalMilliseconds(int side)
{
    return side <= 1024 ? 10 : 80;
}

// The photograph of side x side in a file of the run's folder, for a child to read.
const std::string& PhotoFile(int side)
{
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(side);
    if (fresh) {
        it->second = benchsupport::BenchFolder() + "/photo-" + std::to_string(side) + ".bgr";
        const std::vector<uint8_t> photo = benchsupport::PhotoLikeImage24(side);
        if (!platform::WriteFileAtomically(it->second, {reinterpret_cast<const char*>(photo.data()), photo.size()}))
            it->second.clear();
    }
    return it->second;
}

// Seconds of the first conversion in a new process, or a negative number.
double FirstConversionInAChild(int side)
{
    const std::string& file = PhotoFile(side);
    if (file.empty())
        return -1;
    const std::string option = kChildOption + std::to_string(side) + ":" + file;
    return benchsupport::NumberFromFreshRun("bench_corvisk_first_call", option);
}

// The child's side: "side:file" names the photograph; its seconds go to stdout.
int ConvertFirstThing(const std::string& argument)
{
    const size_t colon = argument.find(':');
    const int side = std::atoi(argument.substr(0, colon).c_str());
    if (colon == std::string::npos || side <= 0)
        return 1;
    std::string photo;
    if (!platform::ReadWholeFile(argument.substr(colon + 1), photo)
        || photo.size() != static_cast<size_t>(benchsupport::PhotoLikeImage24Stride(side)) * side
        || !corvisk::IsAvailable())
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
    double total = 0;
    for (auto _ : state) {
        const double seconds = FirstConversionInAChild(side);
        if (seconds < 0) {
            state.SkipWithError("the child process could not convert");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    benchsupport::ReportGoalUnder(state, total / static_cast<double>(state.iterations()), GoalMilliseconds(side));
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
