/*
 * Runs StartAndWatch on small shell commands and checks its verdict. A program that ends at once
 * with a failure counts as not started, with a complaint taken from its stderr, its exit status or
 * the error from starting it, and its stderr is passed on. A program that ends well, or is still
 * running when the watch ends, counts as started. A program still running is left in its own
 * session, with no descriptors inherited from the test process. OwnStandardError captures this
 * process's stderr through the descriptor itself, so output from child processes is caught too.
 */
#include "platform/watched_start.h"

#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::StartAndWatch;

// Long enough for every failing case below to end while it is being watched.
constexpr int kWatchMs = 3000;

// What this process writes on its standard error while act runs.
template <typename Act>
std::string OwnStandardError(Act act)
{
    const std::string path = testsupport::SandboxPath("stderr.txt");
    // Redirects descriptor 2 instead of a C++ stream, so output written by children that inherit
    // it also lands in the file.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The original stderr is kept aside and put back after act runs.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    act();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    return testsupport::ReadFileOrMissing(path);
}

TEST(WatchedStart, AProgramThatFailsAtOnceDidNotStartAndSaysWhy)
{
    const std::string folder = testsupport::MakeSandboxFolder("game folder");
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::string workingFolder;
        std::string complaint;
        // Each case lists the command, its working folder, the expected complaint and the expected
        // stderr of this process.
        std::string forwarded; // what reaches this process's standard error
    };
    const Case cases[] = {
        {"its complaint, as Wine gives it",
         {"/bin/sh", "-c", "printf '%s\\n' 'fixme:ole:stub' 'wine: cannot find L\"C:\\\\Creatures.exe\"' >&2; exit 53"},
         "",
         "fixme:ole:stub\nwine: cannot find L\"C:\\\\Creatures.exe\"",
         "fixme:ole:stub\nwine: cannot find L\"C:\\\\Creatures.exe\"\n"},
        {"run in the working folder", {"/bin/sh", "-c", "pwd >&2; exit 1"}, folder, folder, folder + "\n"},
        {"a silent failure", {"/bin/sh", "-c", "exit 3"}, "", "it ended at once with exit code 3", ""},
        {"killed", {"/bin/sh", "-c", "kill -9 $$"}, "", "it ended at once on signal 9", ""},
        {"no such program", {"/no/such/program", "-embedding"}, "", platform::SystemErrorText(ENOENT), ""},
        {"no such working folder", {"/bin/true"}, folder + "/gone", platform::SystemErrorText(ENOENT), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WatchedStart outcome;
        const std::string ownErrors =
            OwnStandardError([&] { outcome = StartAndWatch(c.argv, c.workingFolder, kWatchMs, {}); });
        EXPECT_FALSE(outcome.started);
        // The complaint drops the final newline that the forwarded output keeps.
        EXPECT_EQ(outcome.complaint, c.complaint);
        EXPECT_EQ(ownErrors, c.forwarded);
    }
}

TEST(WatchedStart, AProgramThatEndsWellAtOnceStarted)
{
    const platform::WatchedStart outcome = StartAndWatch({"/bin/true"}, "", kWatchMs, {});
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.complaint, "");
}

std::vector<std::string> Descriptors(pid_t process)
{
    std::vector<std::string> names;
    // Each entry in /proc/<pid>/fd links to the file its descriptor holds open.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd"))
        names.push_back(std::filesystem::read_symlink(entry.path()).string());
    return names;
}

pid_t ParentOf(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the name in parentheses: state, then the parent.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// A game keeps running after the watch, on its own: in a session of its own,
// and neither it nor its watcher holds a file of the program that started it.
TEST(WatchedStart, AProgramStillRunningWhenTheWatchEndsIsLeftToRunOnItsOwn)
{
    const std::string marker = testsupport::WriteSandboxFile("held-by-the-editor", "");
    // The marker stays open while StartAndWatch runs, so any descriptor leaked to a child would
    // point at it.
    const int held = ::open(marker.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    const std::string pidFile = testsupport::SandboxPath("game.pid");
    int waits = 0;
    const platform::WatchedStart outcome =
        StartAndWatch({"/bin/sh", "-c", "echo $$ > '" + pidFile + "'; exec sleep 30"}, "", 300, [&waits] { ++waits; });
    ::close(held);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.complaint, "");
    EXPECT_GT(waits, 0);

    // On a busy machine the game may not have written its number yet.
    std::string number;
    // Up to 500 tries of 10 milliseconds, five seconds in all, until the file holds a full line.
    for (int tries = 0; tries < 500 && number.find('\n') == std::string::npos; ++tries) {
        number = testsupport::ReadFileOrMissing(pidFile);
        ::usleep(10000);
    }
    const pid_t game = std::stoi(number);
    ASSERT_EQ(::kill(game, 0), 0) << "still running";
    // The game's parent is an intermediate watcher process, not this test process.
    const pid_t watcher = ParentOf(game);
    ASSERT_NE(watcher, ::getpid());
    // A separate session means the game is not tied to this process's session.
    EXPECT_NE(::getsid(game), ::getsid(0));
    for (const pid_t process : {game, watcher}) {
        for (const std::string& name : Descriptors(process))
            EXPECT_NE(name, marker) << "process " << process;
    }
    ::kill(game, SIGKILL);
}

} // namespace
