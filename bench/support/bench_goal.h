#pragma once

// Each benchmark's line says what it aims at and whether its figure meets it,
// in the label at the end of the line: "0.41 ms; goal under 20 ms: met",
// "3.1x plain_copy_flushed; goal at most 3x: MISSED", or what a yardstick is for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace benchsupport {

using BenchClock = std::chrono::steady_clock;

// The wall-clock seconds of one iteration of a loop that began at start and has ended.
double SecondsPerIteration(const benchmark::State& state, BenchClock::time_point start);

// A yardstick: its seconds are kept by name for the goals measured after it
// in the same run.
void NoteYardstick(benchmark::State& state, const std::string& name, double seconds);

// A time goal in milliseconds.
void ReportGoalUnder(benchmark::State& state, double seconds, double goalMilliseconds);

// A goal of at most so many times a yardstick of the same run.
void ReportGoalAgainst(benchmark::State& state, double seconds, const std::string& yardstick, double atMostTimes);

// A goal for a figure in some other unit ("MiB").
void ReportGoalAtMost(benchmark::State& state, double figure, double atMost, const std::string& unit);

// A benchmark without a goal of its own, which shows where another's time goes.
void ReportNoGoal(benchmark::State& state, const std::string& why);

} // namespace benchsupport
