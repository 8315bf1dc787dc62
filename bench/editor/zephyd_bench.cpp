// The main editor's start-up and refill.
//
// Start-up, as a user waits for it: from the moment the program is started to
// the first paint of its main window (the libraries loaded, QApplication, the
// window constructed with its settings, shown and painted), beside the same for
// the package builder Parcelon, the tool set's other main window of menus,
// text boxes, a list and buttons, started by the same program so that both
// load the same libraries. Goal: at most 1.5 times Parcelon's. A program of a
// bare QMainWindow and nothing else (bare_main_window) shows Qt's own share.
// The windows opened again and again in one process show where Zephyd's own
// share goes.
//
// Refill: ShowCOB of a Creatures 2 document of 50 agents with 20 scripts each
// (goal: under 20 ms).
#include "editor/document_commands_wiring.h"
#include "editor/frm_zephyd.h"
#include "packager/frm_packager.h"

#include "bench_folder.h"
#include "bench_goal.h"
#include "bench_guards.h"
#include "first_paint.h"
#include "fresh_run.h"
#include "quiet_qt.h"

#include "platform/file_io.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kAgents = 50;
constexpr int kScriptsPerAgent = 20;
constexpr double kStartUpGoalTimesParcelon = 1.5;
constexpr double kShowCOBGoalMilliseconds = 20;

using Clock = std::chrono::steady_clock;
using benchsupport::FirstPaintWatcher;
using benchsupport::ProcessEventsUntilPainted;

void DestroyWindow(std::unique_ptr<QMainWindow>& window)
{
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The started editor's size, so the bare window paints the same area.
QSize& ZephydSize()
{
    static QSize size;
    return size;
}

double StartZephyd(std::unique_ptr<QMainWindow>& holder)
{
    const auto start = Clock::now();
    auto* window = new editor::frmZephyd;
    holder.reset(window);
    const auto commands = editor::ConnectDocumentCommands(*window);
    const FirstPaintWatcher watcher(*window);
    window->Start({}, [](editor::ZephydSettings&) {});
    ProcessEventsUntilPainted(watcher);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    ZephydSize() = window->size();
    return elapsed.count();
}

// Shows window and processes events until its first paint; the seconds since start.
double ShownAndPainted(QMainWindow& window, Clock::time_point start)
{
    window.resize(ZephydSize());
    const FirstPaintWatcher watcher(window);
    window.show();
    ProcessEventsUntilPainted(watcher);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return elapsed.count();
}

double ShowBareWindow(std::unique_ptr<QMainWindow>& holder)
{
    const auto start = Clock::now();
    holder = std::make_unique<QMainWindow>();
    return ShownAndPainted(*holder, start);
}

// The least an editor's main window shows: its menus and a status line.
double ShowWindowWithMenusAndStatusLine(std::unique_ptr<QMainWindow>& holder)
{
    const auto start = Clock::now();
    holder = std::make_unique<QMainWindow>();
    for (const char* menu : {"&File", "&Tools", "&Help"})
        holder->menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("&New"));
    holder->statusBar()->addWidget(new QLabel(QStringLiteral("Ready...")), 1);
    return ShownAndPainted(*holder, start);
}

using OpenWindow = double (*)(std::unique_ptr<QMainWindow>&);

QSize MeasuredZephydSize()
{
    if (!ZephydSize().isValid()) {
        std::unique_ptr<QMainWindow> sizing;
        StartZephyd(sizing);
        DestroyWindow(sizing);
    }
    return ZephydSize();
}

// ---- start-up: from the program's start to its first paint ---------------

constexpr const char* kStartedOption = "--started=";

// Starts a program and gives back the seconds from its start to the moment of
// its first paint, which it writes; a negative number when it failed.
template <typename Run>
double SecondsToFirstPaint(Run run)
{
    const double started = benchsupport::SteadySeconds();
    const double painted = run();
    return painted < 0 ? -1 : painted - started;
}

double StartedBareProgram()
{
    static const std::string program = std::filesystem::path(platform::RunningProgramFile()).parent_path()
                                       / "bare_main_window";
    const std::string size = std::to_string(MeasuredZephydSize().width()) + "x"
                             + std::to_string(MeasuredZephydSize().height());
    return SecondsToFirstPaint([&] { return benchsupport::NumberFromProgramRun(program, size); });
}

// A window started as its program's main() starts it, in a run of this program.
double StartedInAFreshRun(const char* window)
{
    const std::string option = std::string(kStartedOption) + window;
    return SecondsToFirstPaint([&] { return benchsupport::NumberFromFreshRun("bench_zephyd", option); });
}

double StartedZephyd()
{
    return StartedInAFreshRun("zephyd");
}

double StartedParcelon()
{
    return StartedInAFreshRun("parcelon");
}

double MeanOfStarts(benchmark::State& state, double (*start)())
{
    double total = 0;
    for (auto _ : state) {
        const double seconds = start();
        if (seconds < 0) {
            state.SkipWithError("the program did not paint its window");
            return 0;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / static_cast<double>(state.iterations());
}

void BM_StartUpOfABareMainWindowProgram(benchmark::State& state)
{
    MeanOfStarts(state, StartedBareProgram);
    benchsupport::ReportNoGoal(state, "Qt's own share, a window without a control or a text");
}
BENCHMARK(BM_StartUpOfABareMainWindowProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StartUpOfParcelon(benchmark::State& state)
{
    benchsupport::NoteYardstick(state, "parcelon", MeanOfStarts(state, StartedParcelon));
}
BENCHMARK(BM_StartUpOfParcelon)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StartUpOfZephyd(benchmark::State& state)
{
    benchsupport::ReportGoalAgainst(state, MeanOfStarts(state, StartedZephyd), "parcelon", kStartUpGoalTimesParcelon);
}
BENCHMARK(BM_StartUpOfZephyd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The child's side: starts the window named, as its main() does, and writes
// the steady clock at its first paint.
int StartAndSayWhenPainted(const std::string& window)
{
    std::unique_ptr<QMainWindow> zephyd;
    std::unique_ptr<packager::frmPackager> parcelon;
    if (window == "zephyd") {
        StartZephyd(zephyd);
    } else if (window == "parcelon") {
        parcelon = std::make_unique<packager::frmPackager>();
        const FirstPaintWatcher watcher(*parcelon);
        parcelon->show();
        ProcessEventsUntilPainted(watcher);
    } else {
        return 2;
    }
    std::printf("%.9f\n", benchsupport::SteadySeconds());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// ---- the same windows opened again and again in one process --------------

// Each iteration opens one window, which gives back the seconds it took; the
// window is destroyed outside the time. Gives back the mean.
double MeanOfTimedRuns(benchmark::State& state, OpenWindow open)
{
    MeasuredZephydSize();
    double total = 0;
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window;
        const double seconds = open(window);
        state.SetIterationTime(seconds);
        total += seconds;
        DestroyWindow(window);
    }
    return total / static_cast<double>(state.iterations());
}

void BM_BareMainWindowOpenedAgain(benchmark::State& state)
{
    MeanOfTimedRuns(state, ShowBareWindow);
    benchsupport::ReportNoGoal(state, "draws nothing; for Zephyd's share of the start-up");
}
BENCHMARK(BM_BareMainWindowOpenedAgain)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_MainWindowWithMenusAndStatusLineOpenedAgain(benchmark::State& state)
{
    MeanOfTimedRuns(state, ShowWindowWithMenusAndStatusLine);
    benchsupport::ReportNoGoal(state, "the least an editor window shows");
}
BENCHMARK(BM_MainWindowWithMenusAndStatusLineOpenedAgain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

void BM_ZephydOpenedAgain(benchmark::State& state)
{
    MeanOfTimedRuns(state, StartZephyd);
    benchsupport::ReportNoGoal(state, "Zephyd's own share of the start-up");
}
BENCHMARK(BM_ZephydOpenedAgain)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// ---- refill -------------------------------------------------------------

// An event script of a few lines, as authors write them.
std::string EventScript(int agent, int event)
{
    std::string script = "scrp 2 21 " + std::to_string(agent) + " " + std::to_string(event) + "\r\n";
    for (int line = 0; line < 12; ++line)
        script += "\tsetv va0" + std::to_string(line % 10) + " " + std::to_string(line * event) + "\r\n";
    return script + "endm";
}

document::COB ManyAgentDocument()
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(2);
    for (int a = 0; a < kAgents; ++a) {
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetsCOBName("Agent " + std::to_string(a));
        cob.SetsInjectionScript("inst\r\nnew: simp agent 1 0 0\r\nendm");
        for (int e = 0; e < kScriptsPerAgent; ++e)
            cob.AddObjectScript(EventScript(a, e));
    }
    cob.SetSelectedAgent(0);
    return cob;
}

void BM_ShowCOBOf50AgentsWith20ScriptsEach(benchmark::State& state)
{
    std::unique_ptr<QMainWindow> holder;
    StartZephyd(holder);
    auto& window = static_cast<editor::frmZephyd&>(*holder);
    window.CurrentCOB() = ManyAgentDocument();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        window.ShowCOB();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
        QApplication::processEvents();
    }
    DestroyWindow(holder);
    benchsupport::ReportGoalUnder(state, total / static_cast<double>(state.iterations()), kShowCOBGoalMilliseconds);
}
BENCHMARK(BM_ShowCOBOf50AgentsWith20ScriptsEach)->Unit(benchmark::kMillisecond)->UseManualTime();

// The registry, the wine prefix, the game links and the runtime folder live in
// the run's own folder.
void UseOwnRegistry()
{
    const std::string& folder = benchsupport::BenchFolder();
    std::filesystem::create_directories(folder + "/games");
    std::filesystem::create_directories(folder + "/runtime");
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
    setenv("DROVANE_REGISTRY", (folder + "/registry.sqlite3").c_str(), 1);
    setenv("WINEPREFIX", (folder + "/wine").c_str(), 1);
    setenv("DROVANE_GAME_LINK_DIR", (folder + "/games").c_str(), 1);
}

void AnswerEveryMessageBoxOK()
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "message box: %s\n", request.text.c_str());
        return platform::MessageAnswer::OK;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = argc == 2 && std::strncmp(argv[1], kStartedOption, std::strlen(kStartedOption)) == 0;
    if (!child)
        UseOwnRegistry(); // a child uses its parent's
    benchsupport::QuietOffscreenWarnings();
    QApplication app(argc, argv);
    AnswerEveryMessageBoxOK();
    if (child)
        return StartAndSayWhenPainted(argv[1] + std::strlen(kStartedOption));
    benchsupport::RequireCorvisk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
