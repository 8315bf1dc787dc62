// The first conversion of a photograph to the palette in a process, when no
// colour has been searched yet: each measurement runs in a fresh child process.
// The yardstick is Pillow's first quantize of the same photograph to the same
// palette, also in a fresh process, measured just before in the same run.
// Goal: at most 1x Pillow's, at 1024 x 1024 and 4096 x 4096.

#include "bench_folder.h"
#include "bench_goal.h"
#include "fresh_run.h"
#include "photo_like_image.h"
#include "platform/file_io.h"
#include "utility/corvisk_binding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kChildOption = "--first-call=";

constexpr int kRuns = 5;
// Debian's Python, the one python3-pil is installed for.
constexpr const char* kPython = "/usr/bin/python3";

std::string YardstickName(int side)
{
    return "pillow_first_quantize_" + std::to_string(side);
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

// Seconds of Pillow's first quantize in a new Python, or a negative number.
double FirstQuantizeInPillow(int side)
{
    const std::string& file = PhotoFile(side);
    if (file.empty())
        return -1;
    return benchsupport::NumberFromProgramRun(
        kPython, std::vector<std::string>{CORVISK_PILLOW_SCRIPT, std::to_string(side), file, DROVANE_GAME_PALETTE_FILE});
}

// The median of the runs' seconds, each also the iteration's time, or a
// negative number when a run failed.
double MedianOfRuns(benchmark::State& state, const std::function<double()>& run)
{
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.push_back(run());
        if (seconds.back() < 0)
            return -1;
        state.SetIterationTime(seconds.back());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds.empty() ? -1 : seconds[seconds.size() / 2];
}

void BM_PillowFirstQuantizeInAFreshProcess(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    PhotoFile(side);
    const double median = MedianOfRuns(state, [&] { return FirstQuantizeInPillow(side); });
    if (median < 0)
        state.SkipWithError("Pillow did not run: make bench installs python3-pil for /usr/bin/python3");
    else
        benchsupport::NoteYardstick(state, YardstickName(side), median);
}

void BM_PhotoTo8BitFirstCallInAFreshProcess(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    PhotoFile(side);
    const double median = MedianOfRuns(state, [&] { return FirstConversionInAChild(side); });
    if (median < 0)
        state.SkipWithError("the child process could not convert");
    else
        benchsupport::ReportGoalAgainst(state, median, YardstickName(side), 1.0);
}

// Each side's yardstick just before its figure, so that both see the same load.
void Side(int side)
{
    benchmark::RegisterBenchmark("BM_PillowFirstQuantizeInAFreshProcess", BM_PillowFirstQuantizeInAFreshProcess)
        ->Arg(side)
        ->UseManualTime()
        ->Iterations(kRuns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PhotoTo8BitFirstCallInAFreshProcess", BM_PhotoTo8BitFirstCallInAFreshProcess)
        ->Arg(side)
        ->UseManualTime()
        ->Iterations(kRuns)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0)
        return ConvertFirstThing(argv[1] + std::strlen(kChildOption));
    for (int side : {1024, 4096})
        Side(side);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
