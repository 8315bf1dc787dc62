#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace winetest {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end (a minute at most) and keeps what it wrote.
ProgramRun RunToTheEnd(const QString& program, const QStringList& arguments);

// A program of Wine's own (reg, taskkill, cmd) in the prefix, in its 64-bit
// build as the stand-ins and rpcss are: where 32-bit Wine is installed, the
// wine command runs the 32-bit builds, which see the registry's 32-bit view
// and not the 64-bit processes.
ProgramRun RunWine(const QStringList& arguments);

// The Wine prefix every test of the program shares: made once in the test's
// sandbox by wineboot, with an X display for the games' windows (a private
// Xvfb unless DROVANE_WINE_DISPLAY names one). Its environment is this process's, so every child
// (wine, the link, send_macro) runs in the same prefix.
class WineSession {
public:
    // What this machine lacks for the tests (wine, Xvfb, the Windows programs);
    // empty when it has it all.
    static std::string Missing();
    // Makes the prefix on first use; an empty text when it is ready, else why not.
    static const std::string& Ready();
    // Ends the prefix's programs and the display.
    static void End();

    // A program of the program folder.
    static QString Program(const char* name);
    // A sandbox path as the prefix's programs see it (through drive Z:).
    static QString WindowsPath(const std::string& path);

    // Whether this machine's kernel runs 32-bit (i386) programs, as the link's
    // check says; DROVANE_TEST_KERNEL_RUNS_I386=yes or no makes the tests take
    // that answer instead, and start the link with a check that gives it, so
    // that either kind of machine's path can be tried on the other.
    static bool KernelRunsI386();
    // The drovane-wine-link to start: the program folder's own, or one that
    // gives the tests' answer to the check.
    static QString LinkProgram();
};

// A Windows stand-in game under wine. The macros it receives come from its stderr.
class WindowsGame {
public:
    WindowsGame() = default;
    ~WindowsGame() { Stop(); }
    WindowsGame(const WindowsGame&) = delete;
    WindowsGame& operator=(const WindowsGame&) = delete;

    // Starts game 1 or 2 on the world text and waits until it serves; bits
    // chooses the 32-bit or the 64-bit stand-in.
    bool Start(int game, const std::string& world, const QStringList& extra = {}, int bits = 64);
    // Closes it, as the player closes the game's window.
    void Stop();
    // Ends it at once, as a crash does.
    void Kill();
    // The macros it has logged, once there are at least count of them (or after
    // a few seconds).
    std::vector<std::string> Macros(std::size_t count);
    QString Output() const { return output_; }

private:
    void ReadOutput();

    QProcess process_;
    QString output_;
};

// The Wine game link (build/bin/drovane-wine-link) as a child process.
class WineLinkProcess {
public:
    WineLinkProcess() = default;
    ~WineLinkProcess() { Stop(); }
    WineLinkProcess(const WineLinkProcess&) = delete;
    WineLinkProcess& operator=(const WineLinkProcess&) = delete;

    // Starts it, with DROVANE_WINE_LINK_BITS set to bits unless that is empty,
    // and waits until it says that it serves both endpoints; false once it has
    // ended without saying so.
    bool Start(const QString& bits = {});
    // Whether it has ended, and how.
    bool Running() const { return process_.state() == QProcess::Running; }
    int ExitCode() const { return process_.exitCode(); }
    // Ends it as Ctrl+C does.
    void Stop();
    // All it has written so far.
    QString Output();

private:
    void ReadOutput();

    QProcess process_;
    QString output_;
};

// The titles of the games' windows as the tool set sees them.
std::vector<std::string> GameWindowTitles();
// Waits until the titles are as expected; gives the last ones seen.
std::vector<std::string> WaitForGameWindowTitles(const std::vector<std::string>& expected, int timeoutMs);

} // namespace winetest
