/*
 * Sets up the Wine environment that the Wine tests share and drives the child processes they
 * start. Ready builds the prefix only on its first call: it picks or starts an X display, points
 * WINEPREFIX into the process sandbox, runs wineboot, waits for the wine server to end and then
 * runs it again with -p60. Later calls only restore WINEPREFIX, and End kills the server and the
 * display. The settings go into this process's environment through qputenv, so every QProcess
 * started afterwards inherits them, including those of WindowsGame and WineLinkProcess. Both of
 * those classes collect their child's text in output_ and poll it against a deadline to learn when
 * the child serves.
 */
#include "wine_session.h"

#include "platform/qt/game_windows.h"
#include "test_sandbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

namespace winetest {

namespace {

// 240000 ms is four minutes, the longest wait here, given to wineboot -i while it builds the
// prefix.
constexpr int kWinebootTimeoutMs = 240000;
// Used both for wineserver -w, which returns once the prefix's programs have ended, and for
// wineserver -p60.
constexpr int kServerEndTimeoutMs = 60000;
// Shared by WindowsGame::Start and WineLinkProcess::Start as the time a child gets to print its
// ready line.
constexpr int kGameStartTimeoutMs = 60000;

// Process-wide state behind WineSession. tried makes setup run only once, even when it failed.
// problem holds the failure text that Ready returns. display owns the private Xvfb when one was
// started.
struct Session {
    bool tried = false;
    std::string problem;
    // In the process's sandbox: every test of the program uses it.
    std::string prefix;
    std::unique_ptr<QProcess> display;
};

// A function-local static, so the session is built on first use and lasts for every test in the
// process.
Session& TheSession()
{
    static Session session;
    return session;
}

// Runs a setup program with its output channels merged, so a failure's text holds both of them. It
// fails and fills problem if the program cannot start within ten seconds, runs past timeoutMs,
// crashes or exits non-zero. For example, wineboot -i exiting with 1 gives "wineboot -i failed: "
// followed by its output.
bool RunToTheEnd(const QString& program, const QStringList& arguments, int timeoutMs, std::string& problem)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(timeoutMs)) {
        // A child that is still running is killed and reaped before the local QProcess goes out of
        // scope.
        process.kill();
        process.waitForFinished(5000);
        problem = (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString() + " did not finish";
        return false;
    }
    // A crash counts as a failure even when the exit code it leaves is zero.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        problem = (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString() + " failed: " +
                  QString::fromLocal8Bit(process.readAll()).toStdString();
        return false;
    }
    return true;
}

// A private X server on the first free display number from 90 on.
bool StartDisplay(Session& session)
{
    // Tries display numbers 90 to 189. A number whose socket or lock file already exists is
    // skipped as taken.
    for (int number = 90; number < 190; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        auto display = std::make_unique<QProcess>();
        display->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // If Xvfb cannot be launched at all, no other number would do better, so the loop stops
        // and reports that there is no display.
        if (!display->waitForStarted(10000))
            break;
        const QDeadlineTimer deadline(10000);
        // The display is ready once its socket appears. waitForFinished(50) acts as a 50 ms pause
        // that also returns early if Xvfb exits.
        while (!QFileInfo::exists(socket) && display->state() == QProcess::Running && !deadline.hasExpired())
            display->waitForFinished(50);
        // Success needs both a live process and its socket. Otherwise this attempt is killed and
        // the next number is tried.
        if (display->state() == QProcess::Running && QFileInfo::exists(socket)) {
            // Set in this process's environment, so the wine processes and games started later use
            // this display.
            qputenv("DISPLAY", QStringLiteral(":%1").arg(number).toLocal8Bit());
            session.display = std::move(display);
            return true;
        }
        display->kill();
        display->waitForFinished(5000);
    }
    session.problem = "no X display could be started";
    return false;
}

bool MakePrefix(Session& session)
{
    // A display named by DROVANE_WINE_DISPLAY is used as it is and no Xvfb is started, so End has
    // no display to stop.
    const QByteArray display = qgetenv("DROVANE_WINE_DISPLAY");
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    else if (!StartDisplay(session))
        return false;
    // The path is kept in the session so that Ready and End can set WINEPREFIX to it again later.
    session.prefix = testsupport::ProcessSandboxPath("wine-prefix");
    qputenv("WINEPREFIX", QByteArray::fromStdString(session.prefix));
    // Turns off Wine's debug channels, so they do not mix into the children's output.
    qputenv("WINEDEBUG", "-all");
    // No offers to fetch Mono or Gecko while the prefix is made.
    qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
    // The service manager that made the prefix keeps its database locked: until
    // the prefix's programs have ended once, no service starts (error 1055), and
    // without rpcss a game's running object is offered to nobody, while
    // CoRegisterClassObject still succeeds. The server then stays up between the
    // tests (and a minute after a crash), so that no test starts while the
    // prefix is shutting down.
    const QString server = QStringLiteral("wineserver");
    // The three steps run in order and stop at the first failure, whose text stays in
    // session.problem. The -i step makes the prefix, -w waits for the server to end, and -p60
    // brings it back as a lasting server.
    return RunToTheEnd(QStringLiteral("wineboot"), {QStringLiteral("-i")}, kWinebootTimeoutMs, session.problem) &&
           RunToTheEnd(server, {QStringLiteral("-w")}, kServerEndTimeoutMs, session.problem) &&
           RunToTheEnd(server, {QStringLiteral("-p60")}, kServerEndTimeoutMs, session.problem);
}

} // namespace

// Returns the first thing lacking, checked in this order: wine, then Xvfb only when no outside
// display is named, then both built Windows programs beside this executable.
std::string WineSession::Missing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty())
        return "wine is not installed";
    if (qgetenv("DROVANE_WINE_DISPLAY").isEmpty() && QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return "Xvfb is not installed";
    if (!QFileInfo::exists(Program("standin_game_windows64.exe")) ||
        !QFileInfo::exists(Program("drovane_wine_bridge64.exe")))
        return "the Windows programs were not built (mingw-w64 missing)";
    return {};
}

// Setup is tried only once per process. A failed attempt is not repeated, so every later call
// returns the same problem text.
const std::string& WineSession::Ready()
{
    Session& session = TheSession();
    if (!session.tried) {
        session.tried = true;
        // The result is ignored because MakePrefix records any failure in session.problem, which
        // is what callers check.
        MakePrefix(session);
    } else if (!session.prefix.empty()) {
        // Each test's sandbox names a prefix of its own.
        qputenv("WINEPREFIX", QByteArray::fromStdString(session.prefix));
    }
    // An empty text means ready. The reference stays valid because the session is a static.
    return session.problem;
}

void WineSession::End()
{
    Session& session = TheSession();
    // There is nothing to tear down when Ready was never called.
    if (!session.tried)
        return;
    if (!session.prefix.empty()) {
        // WINEPREFIX is set again so that wineserver -k reaches this prefix's server. A failure to
        // end it is ignored.
        qputenv("WINEPREFIX", QByteArray::fromStdString(session.prefix));
        std::string ignored;
        RunToTheEnd(QStringLiteral("wineserver"), {QStringLiteral("-k")}, 30000, ignored);
    }
    if (session.display) {
        // Xvfb is asked to end and gets five seconds before its QProcess is destroyed.
        session.display->terminate();
        session.display->waitForFinished(5000);
        session.display.reset();
    }
}

QString WineSession::Program(const char* name)
{
    // Built programs are looked up beside the running test executable; for example,
    // "drovane-wine-link" gives <dir>/drovane-wine-link.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(name);
}

// Unlike the setup overload, this keeps stdout and stderr apart and reports no failure. A child
// that cannot start or runs longer than a minute leaves exitCode at -1, with only err set.
ProgramRun RunToTheEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = (program + QStringLiteral(" did not end")).toStdString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

ProgramRun RunWine(const QStringList& arguments)
{
    // Prefers the 64-bit loader, found on PATH or else at a fixed library path, and falls back to
    // plain wine when neither exists.
    QString loader = QStandardPaths::findExecutable(QStringLiteral("wine64"));
    if (loader.isEmpty() && QFileInfo(QStringLiteral("/usr/lib/wine/wine64")).isExecutable())
        loader = QStringLiteral("/usr/lib/wine/wine64");
    return RunToTheEnd(loader.isEmpty() ? QStringLiteral("wine") : loader, arguments);
}

QString WineSession::WindowsPath(const std::string& path)
{
    // Relies on Wine's drive Z: mapping the Unix root, so /tmp/a/b becomes Z:\tmp\a\b. The path
    // must be absolute.
    QString windows = QStringLiteral("Z:") + QString::fromStdString(path);
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return windows;
}

namespace {

constexpr char kKernelAnswer[] = "DROVANE_TEST_KERNEL_RUNS_I386";

// The tests' answer to the check: "yes", "no", or empty for the machine's own.
QString TestsKernelAnswer()
{
    // The value is trimmed and lowered, so " YES" counts as yes. Any other value, including an
    // unset variable, means no forced answer.
    return QString::fromLocal8Bit(qgetenv(kKernelAnswer)).trimmed().toLower();
}

// A folder of links to the link's programs beside a check that gives the
// tests' answer; the link finds everything beside its own file.
QString LinkFolderAnswering(bool runsI386)
{
    namespace fs = std::filesystem;
    // There is one folder per answer, so both answers can exist in one process. A folder that
    // already holds the copied link is reused as it is.
    const fs::path folder = testsupport::ProcessSandboxPath(runsI386 ? "link-runs-i386" : "link-runs-no-i386");
    if (fs::exists(folder / "drovane-wine-link"))
        return QString::fromStdString(folder.string());
    fs::create_directories(folder);
    // Only the companion programs that exist get a symlink, so a program that was not built leaves
    // no dangling link.
    for (const char* name : {"drovane_wine_relay", "drovane_wine_bridge32.exe", "drovane_wine_bridge64.exe"})
        if (QFileInfo::exists(WineSession::Program(name)))
            fs::create_symlink(WineSession::Program(name).toStdString(), folder / name);
    // The link itself is copied rather than linked, so it finds its companions and the answering
    // check beside the copy instead of in the program folder.
    fs::copy_file(WineSession::Program("drovane-wine-link").toStdString(), folder / "drovane-wine-link");
    // The check is a shell script whose exit status is the answer: 0 when it runs i386 programs, 1
    // when it does not.
    std::ofstream(folder / "can-run-i386-programs") << (runsI386 ? "#!/bin/sh\nexit 0\n" : "#!/bin/sh\nexit 1\n");
    // owner_all replaces the permissions with read, write and execute for the owner, so the script
    // can run.
    fs::permissions(folder / "can-run-i386-programs", fs::perms::owner_all);
    return QString::fromStdString(folder.string());
}

} // namespace

// A forced yes or no wins. Otherwise the real check beside this executable decides, and a check
// that is missing, hangs or exits non-zero counts as no.
bool WineSession::KernelRunsI386()
{
    const QString answer = TestsKernelAnswer();
    if (answer == QLatin1String("yes") || answer == QLatin1String("no"))
        return answer == QLatin1String("yes");
    std::string ignored;
    return RunToTheEnd(Program("can-run-i386-programs"), {}, 10000, ignored);
}

// Without a forced answer, the program folder's own link is used. With one, the copy in the
// matching sandbox folder is used.
QString WineSession::LinkProgram()
{
    const QString answer = TestsKernelAnswer();
    if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
        return Program("drovane-wine-link");
    return LinkFolderAnswering(answer == QLatin1String("yes")) + QStringLiteral("/drovane-wine-link");
}

bool WindowsGame::Start(int game, const std::string& world, const QStringList& extra, int bits)
{
    // bits goes into the file name, so 32 or 64 picks standin_game_windows32.exe or
    // standin_game_windows64.exe.
    const QString program = QStringLiteral("standin_game_windows%1.exe").arg(bits);
    // A static counter gives each game started in the process its own world file, world-1.txt then
    // world-2.txt, so a later game does not overwrite an earlier game's world.
    static int nextWorld = 1;
    const std::string worldFile = testsupport::WriteSandboxFile("world-" + std::to_string(nextWorld++) + ".txt", world);
    process_.start(QStringLiteral("wine"), QStringList{WineSession::Program(program.toLatin1().constData()), QStringLiteral("--game"),
                                                       QString::number(game), QStringLiteral("--world"),
                                                       WineSession::WindowsPath(worldFile),
                                                       QStringLiteral("--end-with-input")} +
                                               extra);
    if (!process_.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(kGameStartTimeoutMs);
    // Polls the collected stderr for the ready text in 100 ms steps. A child that exits first, or
    // a minute without the text, gives false.
    while (!output_.contains(QStringLiteral("stand-in running"))) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        process_.waitForReadyRead(100);
        ReadOutput();
    }
    return process_.state() == QProcess::Running;
}

void WindowsGame::ReadOutput()
{
    // Only stderr is kept, since the macro lines are read from there. Stdout is read and dropped.
    output_ += QString::fromLocal8Bit(process_.readAllStandardError());
    process_.readAllStandardOutput();
}

void WindowsGame::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
        output_ += QStringLiteral("[did not end when asked]\n");
        process_.kill();
        process_.waitForFinished(10000);
    }
    // Reads the last output after exit, so Output includes everything the game wrote.
    ReadOutput();
}

void WindowsGame::Kill()
{
    process_.kill();
    process_.waitForFinished(10000);
    ReadOutput();
}

// Parses the whole output again on each pass, so the result is every macro line so far, in order.
// It returns once count are seen, after five seconds, or when the game has stopped. Each line
// loses its 7-character "macro: " prefix and is trimmed.
std::vector<std::string> WindowsGame::Macros(std::size_t count)
{
    std::vector<std::string> macros;
    const QDeadlineTimer deadline(5000);
    for (;;) {
        ReadOutput();
        macros.clear();
        for (const QString& line : output_.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("macro: ")))
                macros.push_back(line.mid(7).trimmed().toStdString());
        if (macros.size() >= count || deadline.hasExpired() || process_.state() != QProcess::Running)
            return macros;
        process_.waitForReadyRead(100);
    }
}

bool WineLinkProcess::Start(const QString& bits)
{
    // With the channels merged, the serving line is found in the one buffer whichever stream
    // carries it.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The child gets this process's environment, so it shares the prefix and display that Ready
    // set. When bits is empty, the variable is removed rather than inherited.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (bits.isEmpty())
        environment.remove(QStringLiteral("DROVANE_WINE_LINK_BITS"));
    else
        environment.insert(QStringLiteral("DROVANE_WINE_LINK_BITS"), bits);
    process_.setProcessEnvironment(environment);
    process_.start(WineSession::LinkProgram(), {});
    if (!process_.waitForStarted(10000))
        return false;
    // Its own line, written once it serves: endpoint files in the folder may
    // still be those of a link that is ending.
    const QString serving = QStringLiteral("drovane-wine-link: serving the games under Wine");
    const QDeadlineTimer deadline(kGameStartTimeoutMs);
    for (;;) {
        ReadOutput();
        // Seeing the line is not enough: the link must also still be running at that moment.
        if (output_.contains(serving))
            return process_.state() == QProcess::Running;
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        process_.waitForReadyRead(100);
    }
}

void WineLinkProcess::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // The link is asked to end first and is killed only if it has not ended after ten seconds.
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void WineLinkProcess::ReadOutput()
{
    // readAll takes the merged stream, so output_ holds both channels in the order they arrived.
    output_ += QString::fromLocal8Bit(process_.readAll());
}

QString WineLinkProcess::Output()
{
    ReadOutput();
    return output_;
}

std::vector<std::string> GameWindowTitles()
{
    std::vector<std::string> titles;
    platform::EnumWindows(
        [&titles](const platform::WindowHandle& window, long) {
            // Each window's title is read with a limit of 256, in the order the windows are
            // reported.
            titles.push_back(platform::GetWindowTextA(window, 256));
            return true;
        },
        0);
    return titles;
}

// Compares the whole list, order included, every 100 ms. On time-out it returns the last titles
// seen, so a test can show the difference.
std::vector<std::string> WaitForGameWindowTitles(const std::vector<std::string>& expected, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const auto titles = GameWindowTitles();
        if (titles == expected || deadline.hasExpired())
            return titles;
        QThread::msleep(100);
    }
}

} // namespace winetest
