// The build's goal, in one run: a set of one file of random bytes, one of
// script-like text and three small ones, built as Parcelon's Build does in a
// fresh process, whose wall time and peak resident memory are measured beside
// the level-9 deflate of each file alone (the largest file's, and the whole
// set's spread over the cores) and beside gzip -9 of the largest file.
// Goal: the build within 1.1 times the longer of the slowest file's deflate
// and the set's over the cores, and its peak memory below 256 MB. The set is 30 MB + 20 MB; with
// BENCH_PACKAGER_LARGE=1 in the environment it is 300 MB + 200 MB.
#include "build_goal.h"

#include "bench_folder.h"
#include "large_package.h"
#include "core/package/compression.h"
#include "core/package/package_builder.h"
#include "core/package/package_files.h"
#include "peak_memory.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchpackager {

namespace {

constexpr double kTimeGoal = 1.1;
constexpr double kMemoryGoalMB = 256;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool LargeSetAsked()
{
    const char* large = std::getenv("BENCH_PACKAGER_LARGE");
    return large != nullptr && std::strcmp(large, "1") == 0;
}

void AppendNoise(std::string& piece, std::size_t length, std::uint64_t& seed)
{
    const std::size_t start = piece.size();
    piece.resize(start + length);
    FillWithNoise(piece.data() + start, length, seed);
}

void AppendScript(std::string& piece, std::size_t length, std::uint64_t& seed)
{
    static const char* lines[] = {"scrp 2 13 5 1\r\n", "inst\r\n",          "setv obv0 ",    "anim [0123456789]\r\n",
                                  "doif obv1 eq 0\r\n", "snde chwp\r\n",   "endi\r\n",      "targ ownr\r\n",
                                  "mvto 100 200\r\n",  "setv var1 rand 0 9\r\n", "endm\r\n", "wait 5\r\n"};
    const std::size_t end = piece.size() + length;
    while (piece.size() < end) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        piece += lines[(seed >> 33) % 12];
        if ((seed >> 20) % 40 == 0)
            piece += std::to_string(seed >> 40);
    }
    piece.resize(end);
}

// Written a piece at a time, so the bench itself holds no file.
std::string WriteSetFile(const std::string& folder, const std::string& name, std::uint64_t size, bool noise)
{
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::uint64_t seed = 0x9E3779B97F4A7C15ull ^ size;
    std::string piece;
    for (std::uint64_t done = 0; file != nullptr && done < size;) {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, 1 << 20));
        piece.clear();
        noise ? AppendNoise(piece, take, seed) : AppendScript(piece, take, seed);
        std::fwrite(piece.data(), 1, piece.size(), file);
        done += take;
    }
    if (file != nullptr)
        std::fclose(file);
    return path;
}

struct Set {
    std::string folder;
    std::vector<std::string> paths; // in the package's order; the first is the largest

    Set()
    {
        folder = benchsupport::BenchFolder() + "/build-set";
        std::filesystem::create_directories(folder + "/files");
        const std::uint64_t mb = std::uint64_t{1} << 20;
        const std::uint64_t scale = LargeSetAsked() ? 10 : 1;
        paths = {WriteSetFile(folder + "/files", "0-random.s16", 30 * mb * scale, true),
                 WriteSetFile(folder + "/files", "1-script.cos", 20 * mb * scale, false),
                 WriteSetFile(folder + "/files", "2-small.cob", 60'000, false),
                 WriteSetFile(folder + "/files", "3-small.wav", 150'000, true),
                 WriteSetFile(folder + "/files", "4-small.txt", 900, false)};
    }
};

// The level-9 deflate of one file, read and compressed in pieces as the
// build does, on this thread alone.
double SerialDeflateSeconds(const std::string& path)
{
    const auto start = Clock::now();
    const int fd = platform::OpenRegularFile(path, platform::kMaxPackageFileSize);
    std::string piece(package::kCompressionPieceSize, '\0');
    std::string room;
    const auto result = package::CompressInPieces(
        package::LinkedZlib(),
        [&](std::string_view& given) {
            const ssize_t got = ::read(fd, piece.data(), piece.size());
            given = std::string_view(piece.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
            return got >= 0;
        },
        room, [](std::string_view) { return true; });
    ::close(fd);
    return result.zlibResult == package::kZlibOk && !result.sourceFailed ? SecondsSince(start) : -1;
}

// gzip -9 of the file, its output dropped.
double Gzip9Seconds(const std::string& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* arguments[] = {const_cast<char*>("gzip"), const_cast<char*>("-9"), const_cast<char*>("-c"),
                         const_cast<char*>(path.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, "gzip", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return SecondsSince(start);
}

const char* Verdict(bool met)
{
    return met ? "met" : "missed";
}

void BM_BuildAgainstItsGoal(benchmark::State& state)
{
    const Set set;
    double buildSeconds = -1;
    double peakMB = -1;
    for (auto _ : state) {
        const auto start = Clock::now();
        peakMB = benchsupport::PeakMemoryOfRunMB(benchsupport::OwnProgramFile(), {kBuildSetOption + set.folder});
        buildSeconds = SecondsSince(start);
    }
    if (peakMB < 0) {
        state.SkipWithError("the build failed");
        return;
    }
    double largest = 0;
    double slowest = 0;
    double all = 0;
    double inputMB = 0;
    for (const auto& path : set.paths) {
        const double seconds = SerialDeflateSeconds(path);
        largest = path == set.paths.front() ? seconds : largest;
        slowest = std::max(slowest, seconds);
        all += seconds;
        inputMB += static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double spread = all / cores;
    const double gzip = Gzip9Seconds(set.paths.front());
    // Each file is one stream that only one core can make, so no build is
    // quicker than the slowest file's deflate, which need not be the largest's.
    const double goal = kTimeGoal * std::max(slowest, spread);
    const bool memoryMet = peakMB < kMemoryGoalMB;

    state.counters["build_s"] = buildSeconds;
    state.counters["peak_rss_MB"] = peakMB;
    state.counters["deflate_largest_s"] = largest;
    state.counters["deflate_slowest_s"] = slowest;
    state.counters["deflate_set_over_cores_s"] = spread;
    state.counters["gzip9_largest_s"] = gzip;
    state.counters["input_MB"] = inputMB;
    std::printf("build of %.0f MB on %u cores: %.2f s, peak %.0f MB; level-9 deflate alone: of the largest file "
                "%.2f s, of the slowest %.2f s, of the whole set spread over the cores %.2f s; gzip -9 of the "
                "largest file %.2f s\n",
                inputMB, cores, buildSeconds, peakMB, largest, slowest, spread, gzip);
    std::printf("goal: build within %.1fx the longer of the slowest file's deflate and the set's over the cores "
                "(%.2f s): %s\n",
                kTimeGoal, goal, Verdict(buildSeconds <= goal));
    std::printf("goal: peak memory below %.0f MB: %s\n", kMemoryGoalMB, Verdict(memoryMet));
    state.SetLabel(std::string("time goal ") + Verdict(buildSeconds <= goal) + ", memory goal " + Verdict(memoryMet));
}

BENCHMARK(BM_BuildAgainstItsGoal)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int BuildSetAsParcelonDoes(const std::string& folder)
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& box) {
        std::fprintf(stderr, "%s\n", box.text.c_str());
        return platform::MessageAnswer::OK;
    });
    package::PackageDefinition definition = package::NewPackageDefinition();
    definition.Title = "Build goal";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/files"))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    definition.Files = names;
    std::vector<package::PackageSource> sources;
    const package::ZlibApi* zlib = package::LoadedZlib();
    if (zlib == nullptr || !package::CheckPackageSources(definition, sources))
        return 1;
    const auto result = package::SaveStreamedPackage(folder + "/built.pkg", package::PackageHeader(definition, 0),
                                                      sources, std::nullopt, *zlib);
    if (!result)
        std::fprintf(stderr, "the build failed: %s\n", result.problem.c_str());
    return result ? 0 : 1;
}

} // namespace benchpackager
