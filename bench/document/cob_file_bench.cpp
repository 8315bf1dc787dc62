// A Creatures 2 object file of 50 agents (20 event scripts of 2 KB and a
// 64 x 64 picture each) and 10 embedded files of 1 MB, read and written back,
// beside plain file I/O of the same bytes. Goal: read and written back at most
// 3 times a plain copy of the file flushed to disk (every save is flushed, so
// that a save is never half-written).
//
// The growth of peak memory of a first read in a fresh process, of that file
// and of a crafted one of 1,200 agents with 32,767 empty event scripts each
// (an empty script is one byte in the file and a whole string in memory),
// which is refused. Goal: at most 5.5 times the file (its bytes, what the
// reader may hold of it parsed: at most 4 times them and 1 MiB, and what the
// allocator keeps besides).
#include "core/document/cob.h"

#include "bench_goal.h"
#include "bench_guards.h"
#include "fresh_run.h"
#include "peak_memory.h"
#include "plain_file_copy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace {

constexpr int kAgents = 50;
constexpr int kEventScripts = 20;
constexpr std::size_t kScriptBytes = 2048;
constexpr int kPictureSide = 64;
constexpr int kEmbeddedFiles = 10;
constexpr std::size_t kEmbeddedBytes = 1 << 20;

constexpr int kCraftedAgents = 1200;
constexpr int kCraftedEventScripts = 32767;
constexpr double kGoalPeakGrowthTimesTheFile = 5.5;
constexpr const char* kChildOption = "--first-read=";

const std::string& BenchFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "drovane-cob-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

// An event script in its multi-line form, about 2 KB: commands with some
// indentation and comments, as authors write them.
std::string EventScript(int agent, int event)
{
    std::string script = "scrp 2 21 " + std::to_string(agent) + " " + std::to_string(event) + "\r\n";
    for (int line = 0; script.size() < kScriptBytes - 8; ++line) {
        script += line % 4 == 0 ? "  * step " + std::to_string(line) + "\r\n" : "";
        script += "\tsetv va0" + std::to_string(line % 10) + " [name " + std::to_string(line) + "]\r\n";
    }
    return script + "endm";
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::mt19937& random)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

document::COB LargeDocument()
{
    std::mt19937 random(7);
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(2);
    for (int a = 0; a < kAgents; ++a) {
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetsCOBName("Agent " + std::to_string(a));
        cob.SetsInjectionScript("inst\r\nnew: simp agent 1 0 0\r\nendm");
        for (int e = 0; e < kEventScripts; ++e)
            cob.AddObjectScript(EventScript(a, e));
        media::Bitmap& picture = *cob.Picture();
        picture.SetBitsPerPixel(16);
        picture.SetWidth(kPictureSide);
        picture.SetHeight(kPictureSide);
        picture.SetPixelArray(RandomBytes(kPictureSide * kPictureSide * 2, random));
    }
    for (int f = 0; f < kEmbeddedFiles; ++f)
        cob.AddEmbeddedFile("sound" + std::to_string(f) + ".wav", RandomBytes(kEmbeddedBytes, random));
    return cob;
}

const std::string& SourceFile()
{
    static const std::string path = [] {
        const std::string file = BenchFolder() + "/large.cob";
        if (!LargeDocument().Save(file))
            std::abort();
        return file;
    }();
    return path;
}

void Setup()
{
    benchsupport::StopOnAnyMessageBox();
    SourceFile();
}

const bool plainCopiesRegistered = benchsupport::RegisterPlainFileCopies(
    [] {
        Setup();
        return SourceFile();
    },
    [] { return BenchFolder() + "/plain.cob"; });

void BM_ReadAndWriteBackC2ObjectFile(benchmark::State& state)
{
    Setup();
    const std::string target = BenchFolder() + "/copy.cob";
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        document::COB cob;
        if (!cob.LoadCOBFile(SourceFile()) || !cob.Save(target))
            state.SkipWithError("read or write failed");
    }
    benchsupport::ReportGoalAgainst(state, benchsupport::SecondsPerIteration(state, start),
                                    benchsupport::kPlainCopyFlushed, 3);
    state.SetBytesProcessed(state.iterations() * 2 * std::int64_t(std::filesystem::file_size(SourceFile())));
}
BENCHMARK(BM_ReadAndWriteBackC2ObjectFile)->Unit(benchmark::kMillisecond);

// The two halves of the above, to see where the time goes.
void BM_ReadC2ObjectFile(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        document::COB cob;
        if (!cob.LoadCOBFile(SourceFile()))
            state.SkipWithError("read failed");
    }
    benchsupport::ReportNoGoal(state, "one half of the read and write back");
}
BENCHMARK(BM_ReadC2ObjectFile)->Unit(benchmark::kMillisecond);

void BM_WriteC2ObjectFile(benchmark::State& state)
{
    Setup();
    document::COB cob;
    cob.LoadCOBFile(SourceFile());
    const std::string target = BenchFolder() + "/written.cob";
    for (auto _ : state) {
        if (!cob.Save(target))
            state.SkipWithError("write failed");
    }
    benchsupport::ReportNoGoal(state, "one half of the read and write back");
}
BENCHMARK(BM_WriteC2ObjectFile)->Unit(benchmark::kMillisecond);

std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

// An agent of a name, no texts, the event scripts all empty, no required
// files and no picture.
std::string CraftedAgentChunk()
{
    const std::string payload = LittleEndian(0xFFFF, 2) + std::string(24, '\0') + std::string("n\0\0\0\0", 5)
        + LittleEndian(kCraftedEventScripts, 2) + std::string(kCraftedEventScripts, '\0') + std::string(6, '\0');
    return "agnt" + LittleEndian(static_cast<std::uint32_t>(payload.size()), 4) + payload;
}

const std::string& CraftedFile()
{
    static const std::string path = [] {
        const std::string file = BenchFolder() + "/crafted.cob";
        std::ofstream out(file, std::ios::binary);
        out << "cob2";
        const std::string agent = CraftedAgentChunk();
        for (int a = 0; a < kCraftedAgents; ++a)
            out << agent;
        if (!out.flush())
            std::abort();
        return file;
    }();
    return path;
}

// The child: reads the file once, as Zephyd opens one, and prints the growth
// of its peak memory in MiB, whether the file was read or refused.
int FirstRead(const std::string& path)
{
    const double peakBefore = benchsupport::PeakMemoryOfThisProcessMiB();
    {
        document::COB cob;
        std::string failure;
        cob.ReadCOBFile(path, failure);
    }
    std::printf("%.3f\n", benchsupport::PeakMemoryOfThisProcessMiB() - peakBefore);
    return 0;
}

void BM_FirstReadPeakGrowthInAFreshProcess(benchmark::State& state, const std::string& (*file)())
{
    Setup();
    const std::string& path = file();
    double peak = 0;
    for (auto _ : state) {
        peak = benchsupport::NumberFromFreshRun("bench_document_files", kChildOption + path);
        if (peak < 0) {
            state.SkipWithError("the fresh run failed");
            return;
        }
    }
    const double fileMiB = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["peak_growth_MiB"] = peak;
    state.counters["file_MiB"] = fileMiB;
    benchsupport::ReportGoalAtMost(state, peak / fileMiB, kGoalPeakGrowthTimesTheFile, "times the file");
}
BENCHMARK_CAPTURE(BM_FirstReadPeakGrowthInAFreshProcess, LargeFile, &SourceFile)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstReadPeakGrowthInAFreshProcess, CraftedFile, &CraftedFile)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0)
        return FirstRead(argv[1] + std::strlen(kChildOption));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
