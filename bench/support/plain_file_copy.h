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

// Registers PlainFileCopy/Unflushed and PlainFileCopy/FlushedToDisk beside a
// benchmark's own: source() prepares and names the file to copy, target() names the copy.
bool RegisterPlainFileCopies(std::function<std::string()> source, std::function<std::string()> target);

} // namespace benchsupport
