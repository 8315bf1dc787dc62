// The macro console with a long script: 100,005 characters pasted into the
// script box and sent with Enter, timed from the paste until the reply and the
// window's last repaint are done, against the same script sent by the game link
// alone, as send_macro sends it. Goal: the console's path at most 1.2x the
// link's. Both include the link's real 1000 ms wait before its connect, as a
// user waits for it; the paste alone is shown beside them.

#include "scripting/game_link/game_link.h"
#include "scripting/macro_tools/frm_command_line_interface.h"

#include "bench_goal.h"
#include "bench_guards.h"
#include "quiet_qt.h"
#include "standin_game_process.h"
#include "test_sandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kGoalTimesTheLink = 1.2;

const QString& LongScript()
{
    static const QString script = [] {
        QString text = QStringLiteral("inst");
        while (text.size() < 100000)
            text += QStringLiteral(",setv va00 1");
        return text + QStringLiteral(",endm");
    }();
    return script;
}

scripting::frmCommandLineInterface& Console()
{
    static bool alwaysOnTop = false;
    static scripting::frmCommandLineInterface* console = [] {
        auto* opened = scripting::frmCommandLineInterface::Open(nullptr, alwaysOnTop, 1, QString(),
                                                                scripting::SendMacroToCreatures);
        QApplication::processEvents();
        return opened;
    }();
    return *console;
}

void PasteTheLongScript()
{
    QLineEdit* box = Console().txtString();
    box->selectAll();
    box->paste();
    QApplication::processEvents();
}

void PressEnter()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Console().txtString(), &press);
    QApplication::processEvents();
}

void BM_LinkAloneSendsTheLongScript(benchmark::State& state)
{
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        QString reply;
        if (!scripting::SendMacroToCreatures(1, LongScript(), reply))
            state.SkipWithError("the link did not send the script");
    }
    benchsupport::NoteYardstick(state, "link_alone", benchsupport::SecondsPerIteration(state, start));
}
BENCHMARK(BM_LinkAloneSendsTheLongScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ConsolePastesAndSendsTheLongScript(benchmark::State& state)
{
    QApplication::clipboard()->setText(LongScript());
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        PasteTheLongScript();
        PressEnter();
    }
    benchsupport::ReportGoalAgainst(state, benchsupport::SecondsPerIteration(state, start), "link_alone",
                                    kGoalTimesTheLink);
}
BENCHMARK(BM_ConsolePastesAndSendsTheLongScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ConsolePastesTheLongScript(benchmark::State& state)
{
    QApplication::clipboard()->setText(LongScript());
    for (auto _ : state)
        PasteTheLongScript();
    benchsupport::ReportNoGoal(state, "the paste's share of the console's path");
}
BENCHMARK(BM_ConsolePastesTheLongScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchsupport::QuietOffscreenWarnings();
    QApplication app(argc, argv);
    benchsupport::StopOnAnyMessageBox();
    testsupport::StandinGameProcess game;
    if (!game.Start({QStringLiteral("--game"), QStringLiteral("1")})) {
        std::fprintf(stderr, "the stand-in game did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete &Console();
    scripting::DisconnectFromCreatures();
    return 0;
}
