// The main editor's start-up and refill: constructing frmZephyd, loading its
// settings, showing it and processing its first paint, beside a bare
// QMainWindow shown the same way (goal: at most 1.5 times as long; the
// Zephyd run reports the factor as vs_bare), and ShowCOB of a Creatures 2
// document of 50 agents with 20 scripts each (goal: under 20 ms).
#include "editor/document_commands_wiring.h"
#include "editor/frm_zephyd.h"

#include "bench_folder.h"
#include "bench_guards.h"

#include "platform/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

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

double& BareSecondsPerRun()
{
    static double seconds = 0;
    return seconds;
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

double ShowBareWindow(std::unique_ptr<QMainWindow>& holder)
{
    const auto start = Clock::now();
    holder = std::make_unique<QMainWindow>();
    if (ZephydSize().isValid())
        holder->resize(ZephydSize());
    const FirstPaintWatcher watcher(*holder);
    holder->show();
    ProcessEventsUntilPainted(watcher);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return elapsed.count();
}

// Each iteration opens one window through open, which gives back the seconds
// it took; the window is destroyed outside the time. Gives back the mean.
double MeanOfTimedRuns(benchmark::State& state, double (*open)(std::unique_ptr<QMainWindow>&))
{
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

void BM_BareMainWindowShownAndPainted(benchmark::State& state)
{
    if (!ZephydSize().isValid()) {
        std::unique_ptr<QMainWindow> sizing;
        StartZephyd(sizing);
        DestroyWindow(sizing);
    }
    BareSecondsPerRun() = MeanOfTimedRuns(state, ShowBareWindow);
}
BENCHMARK(BM_BareMainWindowShownAndPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_ZephydStartedShownAndPainted(benchmark::State& state)
{
    const double seconds = MeanOfTimedRuns(state, StartZephyd);
    if (BareSecondsPerRun() > 0)
        state.counters["vs_bare"] = seconds / BareSecondsPerRun();
}
BENCHMARK(BM_ZephydStartedShownAndPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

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
    UseOwnRegistry();
    QApplication app(argc, argv);
    AnswerEveryMessageBoxOK();
    benchsupport::RequireCorvisk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
