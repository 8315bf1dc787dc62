#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace benchsupport {

// The yardstick for the file benchmarks: the same bytes read and written with
// plain stdio. The durable form also flushes the written file to the disk, as
// every save of the tool set does.
void PlainFileCopy(benchmark::State& state, const std::string& source, const std::string& target,
                   bool durable);

} // namespace benchsupport
