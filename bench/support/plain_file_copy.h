#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace benchsupport {

// The yardstick for the file benchmarks: the same bytes read and written with
// plain stdio. The durable form also flushes the written file to the disk, as
// every save of the tool set does.
void PlainFileCopy(benchmark::State& state, const std::string& source, const std::string& target,
                   bool durable);

// The names of the two yardsticks for the goals (bench_goal.h).
inline constexpr const char* kPlainCopy = "plain_copy";
inline constexpr const char* kPlainCopyFlushed = "plain_copy_flushed";

// Registers PlainFileCopy/Unflushed and PlainFileCopy/FlushedToDisk beside a
// benchmark's own: source() prepares and names the file to copy, target() names
// the copy. Registered before the benchmarks measured against them, they run first.
bool RegisterPlainFileCopies(std::function<std::string()> source, std::function<std::string()> target);

} // namespace benchsupport
