/*
 * Provides the plain stdio copy that file benchmarks are weighed against, and registers its two
 * forms; each run records its seconds per copy as a yardstick named for its form.
 */
#include "plain_file_copy.h"

#include "bench_goal.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace benchsupport {

void PlainFileCopy(benchmark::State& state, const std::string& source, const std::string& target,
                   bool durable)
{
    const auto size = std::filesystem::file_size(source);
    const auto start = BenchClock::now();
    for (auto _ : state) {
        // The buffer is made inside the loop, so its allocation is timed with the copy; only the
        // bytes actually read are written.
        std::string bytes(size, '\0');
        std::FILE* in = std::fopen(source.c_str(), "rb");
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, got, out));
        if (durable && (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0))
            state.SkipWithError("fsync failed");
        std::fclose(out);
    }
    NoteYardstick(state, durable ? kPlainCopyFlushed : kPlainCopy, SecondsPerIteration(state, start));
    // Each copy reads and writes the file once, hence twice its size per iteration.
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(size));
}

bool RegisterPlainFileCopies(std::function<std::string()> source, std::function<std::string()> target)
{
    for (const bool durable : {false, true}) {
        benchmark::RegisterBenchmark(durable ? "PlainFileCopy/FlushedToDisk" : "PlainFileCopy/Unflushed",
                                     [=](benchmark::State& state) {
                                         // source() and target() are called when the benchmark
                                         // runs, not when it is registered, so source() can build
                                         // its file then.
                                         PlainFileCopy(state, source(), target(), durable);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    // The return value lets a namespace-scope bool make this call during static initialization.
    return true;
}

} // namespace benchsupport
