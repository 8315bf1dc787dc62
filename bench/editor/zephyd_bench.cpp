// The main editor's start-up and refill: constructing frmZephyd, loading its
// settings, showing it and processing its first paint, beside a bare
// QMainWindow shown the same way (goal: at most 1.5 times as long; the
// Zephyd runs report the factor as vs_bare), and ShowCOB of a Creatures 2
// document of 50 agents with 20 scripts each (goal: under 20 ms).
//
// Start-up is measured twice: as the first window of a fresh process (as a
// user starts the editor: fonts, style and the registry are opened on the
// way), and as a window opened again and again in one process.
#include "editor/document_commands_wiring.h"
#include "editor/frm_zephyd.h"

#include "bench_folder.h"
#include "bench_guards.h"
#include "fresh_run.h"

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

using Clock = std::chrono::steady_clock;

// Notes the first paint event of the widget it watches.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget& widget) { widget.installEventFilter(this); }
    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

void ProcessEventsUntilPainted(const FirstPaintWatcher& watcher)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!watcher.Painted()) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "the window was never painted\n");
            std::abort();
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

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

// The windows measured, by the name a child process is told.
struct MeasuredWindow {
    const char* name;
    OpenWindow open;
};
constexpr MeasuredWindow kBare{"bare", ShowBareWindow};
constexpr MeasuredWindow kMenus{"menus", ShowWindowWithMenusAndStatusLine};
constexpr MeasuredWindow kZephyd{"zephyd", StartZephyd};

QSize MeasuredZephydSize()
{
    if (!ZephydSize().isValid()) {
        std::unique_ptr<QMainWindow> sizing;
        StartZephyd(sizing);
        DestroyWindow(sizing);
    }
    return ZephydSize();
}

// Sets the factor against the bare window's seconds, once those are known.
void ReportAgainstBare(benchmark::State& state, double seconds, double bareSeconds)
{
    if (bareSeconds > 0)
        state.counters["vs_bare"] = seconds / bareSeconds;
}

// ---- a window opened again and again in one process ----------------------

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

double& BareSecondsPerRun()
{
    static double seconds = 0;
    return seconds;
}

void BM_BareMainWindowShownAndPainted(benchmark::State& state)
{
    BareSecondsPerRun() = MeanOfTimedRuns(state, kBare.open);
}
BENCHMARK(BM_BareMainWindowShownAndPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_MainWindowWithMenusAndStatusLineShownAndPainted(benchmark::State& state)
{
    ReportAgainstBare(state, MeanOfTimedRuns(state, kMenus.open), BareSecondsPerRun());
}
BENCHMARK(BM_MainWindowWithMenusAndStatusLineShownAndPainted)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

void BM_ZephydStartedShownAndPainted(benchmark::State& state)
{
    ReportAgainstBare(state, MeanOfTimedRuns(state, kZephyd.open), BareSecondsPerRun());
}
BENCHMARK(BM_ZephydStartedShownAndPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// ---- the first window of a fresh process ---------------------------------

constexpr const char* kFirstWindowOption = "--first-window=";

// Runs this program again to open one window first thing after QApplication,
// at Zephyd's size, and gives back the seconds the child measured, or a
// negative number.
double SecondsOfFirstWindowInAChild(const MeasuredWindow& window)
{
    const QSize size = MeasuredZephydSize();
    const std::string option = std::string(kFirstWindowOption) + window.name + ":" + std::to_string(size.width())
                               + "x" + std::to_string(size.height());
    return benchsupport::NumberFromFreshRun("bench_zephyd", option);
}

double MeanOfFreshRuns(benchmark::State& state, const MeasuredWindow& window)
{
    double total = 0;
    for (auto _ : state) {
        const double seconds = SecondsOfFirstWindowInAChild(window);
        if (seconds < 0) {
            state.SkipWithError("the child process did not open its window");
            return 0;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / static_cast<double>(state.iterations());
}

double& FreshBareSecondsPerRun()
{
    static double seconds = 0;
    return seconds;
}

void BM_FreshProcessBareMainWindow(benchmark::State& state)
{
    FreshBareSecondsPerRun() = MeanOfFreshRuns(state, kBare);
}
BENCHMARK(BM_FreshProcessBareMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_FreshProcessMainWindowWithMenusAndStatusLine(benchmark::State& state)
{
    ReportAgainstBare(state, MeanOfFreshRuns(state, kMenus), FreshBareSecondsPerRun());
}
BENCHMARK(BM_FreshProcessMainWindowWithMenusAndStatusLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_FreshProcessZephyd(benchmark::State& state)
{
    ReportAgainstBare(state, MeanOfFreshRuns(state, kZephyd), FreshBareSecondsPerRun());
}
BENCHMARK(BM_FreshProcessZephyd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The child's side: "name:WxH" names the window and its size; its seconds go to stdout.
int OpenFirstWindow(const std::string& argument)
{
    const auto colon = argument.find(':');
    int width = 0;
    int height = 0;
    if (colon == std::string::npos || std::sscanf(argument.c_str() + colon + 1, "%dx%d", &width, &height) != 2)
        return 2;
    ZephydSize() = QSize(width, height);
    const std::string name = argument.substr(0, colon);
    for (const MeasuredWindow& window : {kBare, kMenus, kZephyd}) {
        if (name != window.name)
            continue;
        std::unique_ptr<QMainWindow> opened;
        std::printf("%.9f\n", window.open(opened));
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return 2;
}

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
    for (auto _ : state) {
        const auto start = Clock::now();
        window.ShowCOB();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        QApplication::processEvents();
    }
    DestroyWindow(holder);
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
    const bool child = argc == 2 && std::strncmp(argv[1], kFirstWindowOption, std::strlen(kFirstWindowOption)) == 0;
    if (!child)
        UseOwnRegistry(); // a child uses its parent's
    QApplication app(argc, argv);
    AnswerEveryMessageBoxOK();
    if (child)
        return OpenFirstWindow(argv[1] + std::strlen(kFirstWindowOption));
    benchsupport::RequireCorvisk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
