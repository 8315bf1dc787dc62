// A Wine prefix's system.reg of blank lines up to the size the reader takes
// (64 MiB), with the Creatures 1 key at its end: the time to find the key, and
// in a fresh process the time and the growth of peak memory of the first read
// through the prefix, as the editors do at start. Goal: the peak memory grows
// by at most 3 times the file's size (a few times at most, and well under that
// for blank lines); the times have no goal of their own.
#include "platform/wine_registry.h"

#include "bench_folder.h"
#include "bench_goal.h"
#include "fresh_run.h"
#include "peak_memory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kGoalPeakGrowthTimesTheFile = 3;

constexpr std::size_t kFileBytes = (std::size_t{64} << 20) - 4096;
constexpr const char* kKey = "Software\\Millennium Interactive\\Creatures\\1.0";
constexpr const char* kChildOption = "--first-read=";

std::string BlankLinePrefixFile()
{
    const std::string key = "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                            "\"Main Directory\"=\"C:\\\\Creatures\\\\\"\n";
    std::string bytes = "WINE REGISTRY Version 2\n";
    bytes.append(kFileBytes - bytes.size() - key.size(), '\n');
    return bytes + key;
}

const std::string& PrefixFolder()
{
    static const std::string folder = [] {
        const std::string prefix = benchsupport::BenchFolder() + "/wine";
        std::filesystem::create_directories(prefix + "/drive_c");
        std::ofstream(prefix + "/system.reg", std::ios::binary) << BlankLinePrefixFile();
        return prefix;
    }();
    return folder;
}

// The child: reads the key once through the prefix and prints the seconds it
// took, or the growth of its peak memory in MiB.
int FirstRead(const std::string& what, const std::string& prefix)
{
    setenv("WINEPREFIX", prefix.c_str(), 1);
    const double peakBefore = benchsupport::PeakMemoryOfThisProcessMiB();
    const auto start = std::chrono::steady_clock::now();
    const auto values = platform::ReadWineMachineKey(kKey);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (!values || values->empty())
        return 1;
    std::printf("%.6f\n", what == "time" ? seconds.count() : benchsupport::PeakMemoryOfThisProcessMiB() - peakBefore);
    return 0;
}

void BM_BlankLinePrefixKeyFound(benchmark::State& state)
{
    const std::string bytes = BlankLinePrefixFile();
    for (auto _ : state) {
        auto values = platform::ParseWineRegistryKey(bytes, kKey);
        if (!values || values->empty())
            state.SkipWithError("the key was not found");
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    benchsupport::ReportNoGoal(state, "the key found in bytes already read");
}
BENCHMARK(BM_BlankLinePrefixKeyFound)->Unit(benchmark::kMillisecond);

void BM_BlankLinePrefixFirstReadInAFreshProcess(benchmark::State& state)
{
    const std::string& prefix = PrefixFolder();
    double peak = 0;
    for (auto _ : state) {
        const double seconds = benchsupport::NumberFromFreshRun("bench_wine_registry", kChildOption + ("time:" + prefix));
        if (seconds < 0) {
            state.SkipWithError("the fresh run failed");
            return;
        }
        state.SetIterationTime(seconds);
        peak = benchsupport::NumberFromFreshRun("bench_wine_registry", kChildOption + ("peak:" + prefix));
    }
    const double fileMiB = static_cast<double>(kFileBytes) / (1 << 20);
    state.counters["peak_growth_MiB"] = peak;
    state.counters["file_MiB"] = fileMiB;
    benchsupport::ReportGoalAtMost(state, peak / fileMiB, kGoalPeakGrowthTimesTheFile, "times the file");
}
BENCHMARK(BM_BlankLinePrefixFirstReadInAFreshProcess)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        const std::string rest = argv[1] + std::strlen(kChildOption);
        const std::size_t colon = rest.find(':');
        return colon == std::string::npos ? 2 : FirstRead(rest.substr(0, colon), rest.substr(colon + 1));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
