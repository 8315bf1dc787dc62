/*
 * Turns measured seconds into the label each benchmark prints, judged against a fixed time, a
 * plain limit or a yardstick. NoteYardstick keeps a benchmark's seconds by name in a map that
 * lives for the whole run, and ReportGoalAgainst later divides another benchmark's seconds by it,
 * so a yardstick must run before the goals measured against it.
 */
#include "bench_goal.h"

#include <cstdio>
#include <map>

namespace benchsupport {
namespace {

std::map<std::string, double>& Yardsticks()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

std::string Number(double value)
{
    char text[32];
    // Numbers under 1000 keep three significant digits (0.41234 becomes "0.412"); larger ones are
    // shown whole (1234.4 becomes "1234").
    std::snprintf(text, sizeof text, value < 1000 ? "%.3g" : "%.0f", value);
    return text;
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

double SecondsPerIteration(const benchmark::State& state, BenchClock::time_point start)
{
    const std::chrono::duration<double> elapsed = BenchClock::now() - start;
    // Zero when the loop ran no iteration, instead of dividing by zero.
    return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
}

void NoteYardstick(benchmark::State& state, const std::string& name, double seconds)
{
    Yardsticks()[name] = seconds;
    state.SetLabel("yardstick " + name);
}

void ReportGoalUnder(benchmark::State& state, double seconds, double goalMilliseconds)
{
    const double milliseconds = seconds * 1000;
    // The limit is strict: a time exactly at the goal counts as missed.
    state.SetLabel(Number(milliseconds) + " ms; goal under " + Number(goalMilliseconds)
                   + " ms: " + Verdict(milliseconds < goalMilliseconds));
}

void ReportGoalAgainst(benchmark::State& state, double seconds, const std::string& yardstick, double atMostTimes)
{
    const std::string goal = "goal at most " + Number(atMostTimes) + "x " + yardstick;
    const auto found = Yardsticks().find(yardstick);
    // A yardstick that never ran, or measured zero, leaves the goal unjudged rather than being
    // divided by.
    if (found == Yardsticks().end() || found->second <= 0) {
        state.SetLabel(goal + ": not judged, the yardstick did not run before");
        return;
    }
    // For example 0.5 s against a 0.2 s yardstick gives 2.5x, which meets a 2.5x goal because
    // equality counts as met.
    const double times = seconds / found->second;
    state.counters["vs_" + yardstick] = times;
    state.SetLabel(Number(times) + "x; " + goal + ": " + Verdict(times <= atMostTimes));
}

void ReportGoalAtMost(benchmark::State& state, double figure, double atMost, const std::string& unit)
{
    state.SetLabel(Number(figure) + " " + unit + "; goal at most " + Number(atMost) + " " + unit + ": "
                   + Verdict(figure <= atMost));
}

void ReportNoGoal(benchmark::State& state, const std::string& why)
{
    state.SetLabel("no goal: " + why);
}

} // namespace benchsupport
