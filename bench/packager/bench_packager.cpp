// Building and opening a compressed package of 200 files (50 MB of mixed
// content), beside zlib's gzip level 9 and gunzip on the same bytes, and beside
// the floors of the format on all cores: level-9 streams in a pool plus reading
// and writing the bytes for a build, writing and flushing the files in
// parallel for an extract, into the same folder again or a new one. All times
// are wall times. The peak resident memory of opening (as Parcelon opens,
// every file checked) and installing (the self-extracting package run as the
// installer) packages of large files is reported: four of 1 GiB of zeros, four
// of 300 MB of random bytes. The build of a set of large files against its
// goal is in build_goal.cpp. Goals: the build at most 1.1 times its floor, the
// extract into a new folder at most 1.2 times its floor.
#include "bench_goal.h"
#include "build_goal.h"
#include "large_package.h"
#include "core/package/compression.h"
#include "core/package/file_write_pipeline.h"
#include "core/package/package_builder.h"
#include "core/package/package_files.h"
#include "core/package/parallel_for.h"
#include "platform/file_io.h"
#include "packager/installer_stub.h"
#include "platform/message_box.h"
#include "peak_memory.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFileCount = 200;
constexpr std::size_t kTotalBytes = 50u << 20;

// Text, sprite-like runs and noise, as an add-on's files hold them.
std::string MixedFile(int index, std::size_t length)
{
    static const char* words[] = {"scrp", "endm", "inst", "setv", "obv0", "anim", "wait", "targ ",
                                  "pose", "doif", "else", "endi", "snde", "\r\n", "mvto", "tick"};
    std::string bytes;
    bytes.reserve(length);
    unsigned seed = 2166136261u ^ static_cast<unsigned>(index);
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    while (bytes.size() < length) {
        switch (index % 3) {
        case 0: bytes += words[(next() >> 20) % 16]; bytes += ' '; break;
        case 1: bytes.append(1 + (next() >> 26), static_cast<char>(next() >> 24)); break;
        default: bytes.push_back(static_cast<char>(next() >> 24)); break;
        }
    }
    bytes.resize(length);
    return bytes;
}

struct Fixture {
    std::string folder;
    std::vector<std::string> paths;
    package::PackageDefinition definition;
    std::string packagePath;

    explicit Fixture(std::size_t totalBytes = kTotalBytes)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-packager-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        for (int i = 0; i < kFileCount; ++i) {
            // Sizes from a twentieth to twice the mean, summing to the total.
            const std::size_t mean = totalBytes / kFileCount;
            const std::size_t length = mean / 20 + (mean * 39 / 20) * static_cast<std::size_t>(i % 20) / 19;
            paths.push_back(folder + "/file" + std::to_string(i) + (i % 2 ? ".cob" : ".s16"));
            platform::WriteFileAtomically(paths.back(), MixedFile(i, length));
            definition.Files.push_back(paths.back());
        }
        definition.CompressFiles = true;
        packagePath = folder + "/bench.pkg";
        platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    }

    ~Fixture() { std::filesystem::remove_all(folder); }

    std::size_t TotalBytes() const
    {
        std::size_t total = 0;
        for (const auto& path : paths)
            total += std::filesystem::file_size(path);
        return total;
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

const package::ZlibApi& Zlib()
{
    return *package::LoadedZlib();
}

bool BuildStreamed(const Fixture& files)
{
    std::vector<package::PackageSource> sources;
    return package::CheckPackageSources(files.definition, sources) &&
           package::SaveStreamedPackage(files.packagePath, package::PackageHeader(files.definition, 0), sources,
                                         std::nullopt, Zlib());
}

void BM_BuildCompressedPackage(benchmark::State& state)
{
    auto& files = Files();
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        if (!BuildStreamed(files))
            state.SkipWithError("build failed");
    }
    benchsupport::ReportGoalAgainst(state, benchsupport::SecondsPerIteration(state, start), "zlib_pool", 1.1);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

// The floor for building: every file read and compressed by a pool of level-9
// streams on all cores, and the compressed bytes written and flushed.
void BM_ZlibPoolReadCompressWrite(benchmark::State& state)
{
    auto& files = Files();
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        std::vector<std::string> streams(files.paths.size());
        package::ParallelFor(files.paths.size(), [&](std::size_t i) {
            std::string bytes;
            platform::ReadWholeFile(files.paths[i], bytes);
            package::CompressData(Zlib(), bytes, streams[i]);
        });
        platform::ReplacementFile out(files.folder + "/floor.bin");
        for (const auto& stream : streams) {
            if (::write(out.Descriptor(), stream.data(), stream.size()) != static_cast<ssize_t>(stream.size()))
                state.SkipWithError("write failed");
        }
        out.Commit();
    }
    benchsupport::NoteYardstick(state, "zlib_pool", benchsupport::SecondsPerIteration(state, start));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

void BM_Gzip9SameFiles(benchmark::State& state)
{
    auto& files = Files();
    for (auto _ : state) {
        for (const auto& path : files.paths) {
            std::string bytes;
            platform::ReadWholeFile(path, bytes);
            gzFile out = gzopen((path + ".gz").c_str(), "wb9");
            gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
            gzclose(out);
        }
    }
    benchsupport::ReportNoGoal(state, "gzip -9 of the same files, for scale");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

// The folder written into: the same folder again, so that every file replaces
// one of the last round (argument 0), or a new one each round (1), emptied
// and flushed outside the timing.
std::string FolderForRound(benchmark::State& state, const std::string& folder)
{
    if (state.range(0) == 1) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::sync();
        state.ResumeTiming();
    }
    return folder;
}

const char* WriteAndFsyncFloor(const benchmark::State& state)
{
    return state.range(0) == 0 ? "write_fsync_same_folder" : "write_fsync_new_folder";
}

// Over the last run's files, each file is written beside the old one and renamed
// over it, so that a failed write never costs the old file, where the floor
// truncates in place: that case has no goal.
void ReportExtractGoal(benchmark::State& state, bool timeOpening, double seconds)
{
    if (timeOpening)
        benchsupport::ReportNoGoal(state, "opening checks every file, a command of its own");
    else if (state.range(0) == 0)
        benchsupport::ReportNoGoal(state, "old files are replaced by a rename, the floor truncates them");
    else
        benchsupport::ReportGoalAgainst(state, seconds, WriteAndFsyncFloor(state), 1.2);
}

// The four extract benchmarks open the same package, so it is built once.
void BuildPackageOnce(const Fixture& files)
{
    static const bool built = BuildStreamed(files);
    (void)built;
}

// Opening as Parcelon opens a package, every file checked, and extracting all
// of it as its Extract does; timeOpening false leaves the opening, a command of
// its own in Parcelon, out of the time.
void OpenAndExtract(benchmark::State& state, bool timeOpening)
{
    auto& files = Files();
    BuildPackageOnce(files);
    const std::string out = files.folder + "/extracted/";
    std::filesystem::create_directories(out);
    double seconds = 0;
    for (auto _ : state) {
        const std::string folder = FolderForRound(state, out);
        auto timedFrom = benchsupport::BenchClock::now();
        package::Package listing;
        std::unique_ptr<package::PackageOnDisk> opened;
        if (!timeOpening)
            state.PauseTiming();
        const bool open =
            static_cast<bool>(package::OpenPackageFile(files.packagePath, false, Zlib(), listing, opened));
        if (!timeOpening) {
            state.ResumeTiming();
            timedFrom = benchsupport::BenchClock::now();
        }
        if (!open) {
            state.SkipWithError("open failed");
            break;
        }
        std::vector<std::string> targets;
        for (const auto& file : listing.Files)
            targets.push_back(folder + file.Name);
        package::FileWritePipeline writes(targets, [&](std::size_t i, package::FileBuffers& buffers,
                                                        const package::PieceSink& sink, package::FileWriteFailure&) {
            return static_cast<bool>(opened->StreamFile(i, Zlib(), buffers, sink));
        }, package::Placing::InTurn);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            package::FileWriteFailure failure;
            if (!writes.PutInPlace(i, failure))
                state.SkipWithError("extract failed");
        }
        seconds += std::chrono::duration<double>(benchsupport::BenchClock::now() - timedFrom).count();
    }
    ReportExtractGoal(state, timeOpening, seconds / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

void BM_OpenAndExtractPackage(benchmark::State& state)
{
    OpenAndExtract(state, true);
}

void BM_ExtractOpenedPackage(benchmark::State& state)
{
    OpenAndExtract(state, false);
}

// The floor for extracting: the same files written and flushed in parallel.
void BM_WriteAndFsyncInParallel(benchmark::State& state)
{
    auto& files = Files();
    std::vector<std::string> contents(files.paths.size());
    for (std::size_t i = 0; i < files.paths.size(); ++i)
        platform::ReadWholeFile(files.paths[i], contents[i]);
    const std::string out = files.folder + "/floor/";
    std::filesystem::create_directories(out);
    double seconds = 0;
    for (auto _ : state) {
        const std::string folder = FolderForRound(state, out);
        const auto start = benchsupport::BenchClock::now();
        package::ParallelFor(contents.size(), [&](std::size_t i) {
            const int fd = ::open((folder + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                return;
            if (::write(fd, contents[i].data(), contents[i].size()) == static_cast<ssize_t>(contents[i].size()))
                ::fsync(fd);
            ::close(fd);
        });
        seconds += std::chrono::duration<double>(benchsupport::BenchClock::now() - start).count();
    }
    benchsupport::NoteYardstick(state, WriteAndFsyncFloor(state), seconds / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

void BM_GunzipSameFiles(benchmark::State& state)
{
    auto& files = Files();
    for (const auto& path : files.paths) {
        std::string bytes;
        platform::ReadWholeFile(path, bytes);
        gzFile gz = gzopen((path + ".gz").c_str(), "wb9");
        gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(gz);
    }
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        for (const auto& path : files.paths) {
            gzFile in = gzopen((path + ".gz").c_str(), "rb");
            std::string bytes;
            int got = 0;
            while ((got = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
                bytes.append(buffer.data(), static_cast<std::size_t>(got));
            gzclose(in);
            platform::WriteFileAtomically(path + ".out", bytes);
        }
    }
    benchsupport::ReportNoGoal(state, "gunzip of the same files, for scale");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

constexpr const char* kOpenOption = "--open-package=";

// The child's part: the self-extracting package opened as Parcelon opens it.
int OpenPackageAsParcelonDoes(const std::string& path)
{
    package::Package listing;
    std::unique_ptr<package::PackageOnDisk> opened;
    const auto result = package::OpenPackageFile(path, true, Zlib(), listing, opened);
    if (!result) {
        std::fprintf(stderr, "%s cannot be opened: %s\n", path.c_str(), result.problem.c_str());
        return 1;
    }
    return 0;
}

struct LargePackages {
    std::string folder;
    std::string zeros;  // 4 x 1 GiB of zeros, a few MB compressed
    std::string random; // 4 x 300 MB of random bytes

    LargePackages()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-large-packages-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        zeros = folder + "/zeros.exe";
        random = folder + "/random.exe";
        using benchpackager::LargeContent;
        if (!benchpackager::WriteLargeSelfExtractingPackage(zeros, packager::InstallerStub(), 4, std::uint64_t{1} << 30,
                                                            LargeContent::Zeros) ||
            !benchpackager::WriteLargeSelfExtractingPackage(random, packager::InstallerStub(), 4, 300'000'000,
                                                            LargeContent::Random))
            zeros.clear();
    }
    ~LargePackages() { std::filesystem::remove_all(folder); }
};

LargePackages& Large()
{
    static LargePackages packages;
    return packages;
}

void ReportPeak(benchmark::State& state, double peakMB)
{
    if (peakMB < 0)
        state.SkipWithError("the run failed");
    state.counters["peak_rss_MB"] = peakMB;
    benchsupport::ReportNoGoal(state, "memory bounded whatever the package holds");
}

void BM_OpenZeros4x1GiBPeakMemory(benchmark::State& state)
{
    auto& large = Large();
    if (large.zeros.empty()) {
        state.SkipWithError("the packages could not be written");
        return;
    }
    double peak = -1;
    for (auto _ : state)
        peak = benchsupport::PeakMemoryOfRunMB(benchsupport::OwnProgramFile(), {kOpenOption + large.zeros});
    ReportPeak(state, peak);
}

// The package run as the installer, unattended, into a new folder (the game
// folders of an empty registry are the current folder); every file must be
// there whole afterwards. The files are removed again.
void InstallPeakMemory(benchmark::State& state, const std::string& package, std::uint64_t fileSize)
{
    if (Large().zeros.empty()) {
        state.SkipWithError("the packages could not be written");
        return;
    }
    const std::string sandbox = Large().folder + "/sandbox";
    const std::string out = Large().folder + "/installed";
    double peak = -1;
    for (auto _ : state) {
        std::filesystem::create_directories(sandbox);
        std::filesystem::permissions(sandbox, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(out);
        peak = benchsupport::PeakMemoryOfRunMB(package, {},
                                               {"DEPLOYRA_UNATTENDED=1", "QT_QPA_PLATFORM=offscreen", "HOME=" + sandbox,
                                                "XDG_CONFIG_HOME=" + sandbox, "XDG_DATA_HOME=" + sandbox,
                                                "XDG_RUNTIME_DIR=" + sandbox, "DROVANE_REGISTRY=" + sandbox + "/reg.sqlite3",
                                                "WINEPREFIX=" + sandbox + "/wine"},
                                               out);
        for (int i = 0; i < 4; ++i) {
            std::error_code error;
            const std::string file = out + "/large" + std::to_string(i) + ".cob";
            if (std::filesystem::file_size(file, error) != fileSize || error)
                state.SkipWithError("a file was not installed whole");
        }
        std::filesystem::remove_all(out);
        std::filesystem::remove_all(sandbox);
    }
    ReportPeak(state, peak);
}

void BM_InstallZeros4x1GiBPeakMemory(benchmark::State& state)
{
    InstallPeakMemory(state, Large().zeros, std::uint64_t{1} << 30);
}

void BM_InstallRandom4x300MBPeakMemory(benchmark::State& state)
{
    InstallPeakMemory(state, Large().random, 300'000'000);
}

} // namespace

// Repeated, so that the medians of one run stand side by side; three
// repetitions give a median and keep make bench to about two minutes.
BENCHMARK(BM_ZlibPoolReadCompressWrite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_BuildCompressedPackage)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_Gzip9SameFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriteAndFsyncInParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_OpenAndExtractPackage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_ExtractOpenedPackage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_GunzipSameFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenZeros4x1GiBPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InstallZeros4x1GiBPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InstallRandom4x300MBPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kOpenOption, std::strlen(kOpenOption)) == 0)
        return OpenPackageAsParcelonDoes(argv[1] + std::strlen(kOpenOption));
    using benchpackager::kBuildSetOption;
    if (argc == 2 && std::strncmp(argv[1], kBuildSetOption, std::strlen(kBuildSetOption)) == 0)
        return benchpackager::BuildSetAsParcelonDoes(argv[1] + std::strlen(kBuildSetOption));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
