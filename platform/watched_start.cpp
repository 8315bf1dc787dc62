/*
 * Starts a program through a watcher process and tells, within a given time, whether it got going.
 * The caller forks a child that forks the watcher and exits at once; the watcher forks the program
 * with its standard error on a pipe, and the caller reads two pipes from the watcher. The status
 * pipe carries one Report: CannotRun with an error number when the pipes, the fork, the folder
 * change or exec failed, Ended with the wait status when the program ended within the watch,
 * Running when the watch ran out first. The capture pipe carries the program's standard error
 * while the watch lasts, which becomes the complaint for a program that ended badly.
 */
#include "watched_start.h"

#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Between fork and exec (or _exit) only async-signal-safe calls are made: the
// process that forks has threads of its own.

enum class ReportKind : int { Running = 1, Ended = 2, CannotRun = 3 };

// Sent as raw bytes through a pipe between processes of the same program, so both ends agree on
// its layout; the reader accepts only exactly sizeof(Report) bytes.
struct Report {
    ReportKind kind{};
    int value = 0; // the wait status when ended, the error number when it cannot run
};

// Each poll waits at most this long, so deadlines and the caller's whileWaiting are looked at
// about every 10 ms.
constexpr int kPollMs = 10;
// How long the starting process waits for the watcher's word beyond the watch.
constexpr int kGraceMs = 2000;
// A complaint keeps at most this many bytes of the program's last output, while the capture keeps
// the last 64 KiB of it as it arrives.
constexpr std::size_t kComplaintLimit = 2000;
constexpr std::size_t kCaptureLimit = 64 * 1024;

// Monotonic milliseconds, so a change of the wall clock does not move a deadline.
long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes until everything is out, going on after partial writes and interruptions; any other error
// or a zero write gives up without a word, as nothing can be said from inside a forked child.
void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void SendReport(int fd, ReportKind kind, int value)
{
    const Report report{kind, value};
    WriteAll(fd, reinterpret_cast<const char*>(&report), sizeof report);
}

// Closes from..to with close_range; where that call fails, closes one by one up to the open-file
// limit less one, never past 65535. An empty range (from greater than to), as CloseDescriptorsBut
// gives when low is 3 or the two kept descriptors sit next to each other, does nothing.
void CloseRange(unsigned from, unsigned to)
{
    if (from > to || close_range(from, to, 0) == 0)
        return;
    rlimit limit{};
    unsigned last = 65535;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur > 0)
        last = static_cast<unsigned>(std::min<rlim_t>(limit.rlim_cur - 1, 65535));
    for (unsigned fd = from; fd <= std::min(to, last); ++fd)
        close(static_cast<int>(fd));
}

// The watcher holds none of the starting program's files: an open window
// connection, socket or lock of it would otherwise outlive it.
void CloseDescriptorsBut(int one, int other)
{
    const auto low = static_cast<unsigned>(std::min(one, other));
    const auto high = static_cast<unsigned>(std::max(one, other));
    CloseRange(3, low - 1);
    CloseRange(low + 1, high - 1);
    CloseRange(high + 1, ~0U);
}

// Takes errno before anything can change it and sends it to the watcher as an int; _exit with 127
// leaves the parent's copied stdio buffers and exit handlers alone.
[[noreturn]] void FailToRun(int failureOut)
{
    const int error = errno;
    WriteAll(failureOut, reinterpret_cast<const char*>(&error), sizeof error);
    _exit(127);
}

// In the program's child, dup2 gives standard error a copy of the pipe without close-on-exec, so
// it survives exec while the pipe's own ends close. The signal mask inherited from the forking
// thread is cleared, and SIGPIPE, which the watcher ignores, gets its default back, since an
// ignored signal stays ignored across exec.
[[noreturn]] void RunProgram(char* const* argv, const char* folder, int errorsOut, int failureOut)
{
    if (dup2(errorsOut, STDERR_FILENO) < 0)
        FailToRun(failureOut);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &byDefault, nullptr);
    if (folder != nullptr && chdir(folder) != 0)
        FailToRun(failureOut);
    execvp(argv[0], argv);
    FailToRun(failureOut);
}

enum class Flow { More, Empty, Closed };

// Hands on what the program wrote on its standard error: to this process's
// own, and to the starting process while it watches (captureOut, else -1).
Flow PassOn(int errorsIn, int captureOut)
{
    char buffer[4096];
    const ssize_t got = read(errorsIn, buffer, sizeof buffer);
    if (got > 0) {
        WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
        if (captureOut >= 0)
            WriteAll(captureOut, buffer, static_cast<std::size_t>(got));
        return Flow::More;
    }
    if (got < 0 && errno == EINTR)
        return Flow::More;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Flow::Empty;
    return Flow::Closed;
}

// Waits for the child to end, going on after interruptions, so no zombie is left; status may be
// null.
void Reap(pid_t program, int* status = nullptr)
{
    while (waitpid(program, status, 0) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void Watch(char* const* argv, const char* folder, int watchMs, int statusOut, int captureOut)
{
    // Ignoring SIGPIPE makes a write to a pipe whose reader is gone fail with EPIPE instead of
    // ending the watcher; setsid puts the watcher and the program in a session of their own, apart
    // from the starting process's group.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    setsid();
    CloseDescriptorsBut(statusOut, captureOut);
    int errors[2];
    int failure[2];
    if (pipe2(errors, O_CLOEXEC) != 0 || pipe2(failure, O_CLOEXEC) != 0) {
        SendReport(statusOut, ReportKind::CannotRun, errno);
        _exit(0);
    }
    const pid_t program = fork();
    if (program == 0)
        RunProgram(argv, folder, errors[1], failure[1]);
    const int forkError = errno;
    close(errors[1]);
    close(failure[1]);
    if (program < 0) {
        SendReport(statusOut, ReportKind::CannotRun, forkError);
        _exit(0);
    }
    // Both ends of the failure pipe close on exec, so a successful exec leaves this read at end of
    // file with nothing; a full int is the errno that FailToRun sent.
    int runError = 0;
    ssize_t got = 0;
    while ((got = read(failure[0], &runError, sizeof runError)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof runError)) {
        Reap(program);
        SendReport(statusOut, ReportKind::CannotRun, runError);
        _exit(0);
    }
    bool errorsOpen = true;
    // Example: with watchMs 3000, a program that ends at 1200 ms has its output drained and is
    // reported Ended; one still running at 3000 ms is reported Running.
    const long long deadline = NowMs() + watchMs;
    for (;;) {
        int status = 0;
        if (waitpid(program, &status, WNOHANG) == program) {
            // Only what is there: a program it started may hold the pipe open.
            fcntl(errors[0], F_SETFL, O_NONBLOCK);
            while (errorsOpen && PassOn(errors[0], captureOut) == Flow::More) {
            }
            SendReport(statusOut, ReportKind::Ended, status);
            _exit(0);
        }
        const long long left = deadline - NowMs();
        if (left <= 0)
            break;
        const int wait = static_cast<int>(std::min<long long>(left, kPollMs));
        // Once the program has closed its standard error, only its end is waited for, by sleeping
        // in the same short steps.
        if (!errorsOpen) {
            const timespec pause{0, wait * 1000000L};
            nanosleep(&pause, nullptr);
            continue;
        }
        pollfd ready{errors[0], POLLIN, 0};
        if (poll(&ready, 1, wait) > 0 && PassOn(errors[0], captureOut) == Flow::Closed)
            errorsOpen = false;
    }
    // Closing both pipes lets the starting process stop reading at once; the watcher keeps handing
    // the program's standard error to its own until the pipe closes, then reaps the program.
    SendReport(statusOut, ReportKind::Running, 0);
    close(statusOut);
    close(captureOut);
    while (errorsOpen && PassOn(errors[0], -1) != Flow::Closed) {
    }
    Reap(program);
    _exit(0);
}

// The last lines of what the program said, at most kComplaintLimit bytes.
std::string LastLines(std::string text)
{
    // Trailing newlines, carriage returns and spaces go first. Example: of 2500 bytes left, the
    // last 2000 are kept and the partial line at their front is dropped up to its newline; with no
    // newline in them, all 2000 stay.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.size() <= kComplaintLimit)
        return text;
    text.erase(0, text.size() - kComplaintLimit);
    const auto lineStart = text.find('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

WatchedStart Outcome(const Report& report, const std::string& captured)
{
    WatchedStart outcome;
    switch (report.kind) {
    case ReportKind::Running: outcome.started = true; return outcome;
    case ReportKind::CannotRun: outcome.complaint = SystemErrorText(report.value); return outcome;
    case ReportKind::Ended: break;
    }
    // An end with exit code 0 within the watch counts as a start; any other end gives the captured
    // output, else its exit code or signal.
    const int status = report.value;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.started = true;
        return outcome;
    }
    outcome.complaint = LastLines(captured);
    if (outcome.complaint.empty())
        outcome.complaint = WIFEXITED(status) ? "it ended at once with exit code " + std::to_string(WEXITSTATUS(status))
                                              : "it ended at once on signal " + std::to_string(WTERMSIG(status));
    return outcome;
}

// Reads one of the watcher's pipes; false once it is closed.
bool ReadInto(int fd, std::string& into)
{
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    // True for data and for an interrupted read; end of file and any other error close the pipe.
    return got < 0 && errno == EINTR;
}

} // namespace

WatchedStart StartAndWatch(const std::vector<std::string>& argv, const std::string& workingFolder, int watchMs,
                           const std::function<void()>& whileWaiting)
{
    WatchedStart outcome;
    if (argv.empty() || argv.front().empty()) {
        outcome.complaint = "no program was named";
        return outcome;
    }
    // Pointers into argv's own strings, which outlive the forks; each child works on its own copy
    // of them.
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    int status[2];
    int capture[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        outcome.complaint = SystemErrorText(errno);
        return outcome;
    }
    if (pipe2(capture, O_CLOEXEC) != 0) {
        outcome.complaint = SystemErrorText(errno);
        close(status[0]);
        close(status[1]);
        return outcome;
    }
    // The watcher is a grandchild, so that nothing of this process waits for it.
    const pid_t first = fork();
    if (first == 0) {
        const pid_t watcher = fork();
        if (watcher == 0)
            Watch(arguments.data(), folder, std::max(0, watchMs), status[1], capture[1]);
        // The first child exits 1 when it could not fork the watcher, which the caller reports
        // with EAGAIN's text.
        _exit(watcher < 0 ? 1 : 0);
    }
    const int forkError = errno;
    close(status[1]);
    close(capture[1]);
    int firstStatus = 0;
    if (first > 0)
        Reap(first, &firstStatus);
    if (first < 0 || !WIFEXITED(firstStatus) || WEXITSTATUS(firstStatus) != 0) {
        outcome.complaint = SystemErrorText(first < 0 ? forkError : EAGAIN);
        close(status[0]);
        close(capture[0]);
        return outcome;
    }

    std::string reportBytes;
    std::string captured;
    bool statusOpen = true;
    bool captureOpen = true;
    // The caller waits the watch plus kGraceMs for the watcher's word: with watchMs 3000, at most
    // 5000 ms, calling whileWaiting after each poll of up to 10 ms.
    const long long giveUp = NowMs() + std::max(0, watchMs) + kGraceMs;
    while ((statusOpen || captureOpen) && NowMs() < giveUp) {
        pollfd pipes[2] = {{statusOpen ? status[0] : -1, POLLIN, 0}, {captureOpen ? capture[0] : -1, POLLIN, 0}};
        if (poll(pipes, 2, kPollMs) > 0) {
            if (pipes[0].revents != 0)
                statusOpen = ReadInto(status[0], reportBytes);
            if (pipes[1].revents != 0)
                captureOpen = ReadInto(capture[0], captured);
            if (captured.size() > kCaptureLimit)
                captured.erase(0, captured.size() - kCaptureLimit);
        }
        if (whileWaiting)
            whileWaiting();
    }
    close(status[0]);
    close(capture[0]);
    if (reportBytes.size() != sizeof(Report)) {
        // No word from the watcher in time: nothing speaks against the start.
        outcome.started = true;
        return outcome;
    }
    // The bytes are copied into a Report rather than read through a cast pointer, so where the
    // string's buffer lies in memory does not matter.
    Report report;
    std::copy(reportBytes.begin(), reportBytes.end(), reinterpret_cast<char*>(&report));
    return Outcome(report, captured);
}

} // namespace platform
