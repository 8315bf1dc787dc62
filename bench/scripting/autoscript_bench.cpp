// How long AutoScript's Creatures 1 scan of one class takes against the stand-in
// game, beside the second the game link waits before each of its 73 connects.
// Goal: everything but those waits adds at most 5 % to them. The default run
// leaves the waits out and so measures everything else; the long case
// (`make bench-long`) runs one scan with the real waits, 73 s.

#include "scripting/macro_tools/autoscript_builder.h"
#include "scripting/game_link/game_link.h"

#include "bench_goal.h"
#include "standin_game_process.h"
#include "test_sandbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRequestsPerScan = scripting::AutoScriptBuilder::kCreatures1LastEvent + 1;
constexpr double kWaitSecondsPerScan = kRequestsPerScan * 1.0;
constexpr double kGoalPercentOverTheWaits = 5;

void ReportShareOverTheWaits(benchmark::State& state, double secondsBesideTheWaits)
{
    benchsupport::ReportGoalAtMost(state, 100 * secondsBesideTheWaits / kWaitSecondsPerScan,
                                   kGoalPercentOverTheWaits, "% over the waits");
}

bool SendThroughTheLink(int game, const QString& macro, QString& reply)
{
    return scripting::SendMacroToCreatures(game, macro, reply);
}

void ScanOnce()
{
    document::COB cob;
    cob.SetCOBType(1);
    scripting::AutoScriptBuilder builder(cob, SendThroughTheLink, {});
    if (!builder.ExtractFromCreatures1(QStringLiteral("2 6 1")) || cob.nNumberOfObjectScripts() != 2)
        std::fprintf(stderr, "the scan did not find the world's two scripts\n");
}

void BM_Creatures1ScanWithoutTheWaits(benchmark::State& state)
{
    int waitedMs = 0;
    scripting::SetReconnectWait([&](int milliseconds) { waitedMs += milliseconds; });
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state)
        ScanOnce();
    ReportShareOverTheWaits(state, benchsupport::SecondsPerIteration(state, start));
    scripting::SetReconnectWait({});
    state.counters["waits_left_out_s"] =
        benchmark::Counter(waitedMs / 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Creatures1ScanWithoutTheWaits)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Creatures1ScanWithTheRealWaits(benchmark::State& state)
{
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state)
        ScanOnce();
    ReportShareOverTheWaits(state, benchsupport::SecondsPerIteration(state, start) - kWaitSecondsPerScan);
    state.counters["of_it_waits_s"] = kWaitSecondsPerScan;
}
BENCHMARK(BM_Creatures1ScanWithTheRealWaits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    QCoreApplication app(argc, argv);
    testsupport::StandinGameProcess game;
    const QString world = testsupport::WriteWorldFile("world.txt", "scrp 2 6 1 0,wait 10,endm\n"
                                                                   "scrp 2 6 1 4,snde bell,endm\n");
    if (!game.Start({QStringLiteral("--game"), QStringLiteral("1"), QStringLiteral("--world"), world})) {
        std::fprintf(stderr, "the stand-in game did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scripting::DisconnectFromCreatures();
    return 0;
}
