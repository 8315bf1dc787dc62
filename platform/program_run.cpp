/*
 * Runs a program found on the PATH with stdin from /dev/null, and stdout and stderr both going
 * into an unlinked temporary file. It polls every 20 ms until the program exits or time runs out,
 * calling any installed wait handler on each poll, then reads back about a megabyte of output at
 * most. succeeded is true only for an exit status of 0. When the program cannot be found, started
 * or finished in time, output holds that reason instead.
 */
#include "program_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

ProgramWaitHandler& WaitHandler()
{
    static ProgramWaitHandler handler;
    return handler;
}

// The output goes into a file rather than a pipe: a server the program starts
// (as wine starts wineserver) may keep it open long after the program ended.
int OutputFile()
{
    const char* folder = std::getenv("TMPDIR");
    // TMPDIR is used only when it is absolute; otherwise the file goes in /tmp.
    std::string pattern = std::string(folder != nullptr && *folder == '/' ? folder : "/tmp") + "/drovane-run-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    ssize_t got;
    // The limit is checked before each append, so text may exceed 1 MiB by less than one 4096-byte
    // piece.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20))
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// The exit status of child, waiting at most timeoutMilliseconds; -1 after ending it on time-out.
int WaitFor(pid_t child, int timeoutMilliseconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMilliseconds);
    int status = 0;
    for (;;) {
        // With WNOHANG, waitpid gives 0 while the child still runs.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        // An interrupted wait is retried on the next round.
        if (done < 0 && errno != EINTR)
            return -1;
        if (steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        if (WaitHandler())
            WaitHandler()();
        std::this_thread::sleep_for(milliseconds(20));
    }
}

} // namespace

ProgramWaitHandler SetProgramWaitHandler(ProgramWaitHandler handler)
{
    std::swap(WaitHandler(), handler);
    return handler;
}

std::string FindProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string folders = path;
    std::size_t start = 0;
    // Using <= also visits an empty entry after a trailing colon, which is then skipped like any
    // other empty one.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue; // a relative folder would depend on where we were started
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        // Only a regular file this process may execute is taken; the first folder holding one
        // wins.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ProgramRunResult RunProgram(const std::vector<std::string>& arguments, int timeoutMilliseconds)
{
    ProgramRunResult result;
    if (arguments.empty())
        return result;
    const std::string program = FindProgramOnPath(arguments[0]);
    // A name containing a slash also ends here, since FindProgramOnPath looks up bare names only.
    if (program.empty()) {
        result.output = "\"" + arguments[0] + "\" is not on the PATH";
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const int output = OutputFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // If no output file could be made, the child keeps this process's own stdout and stderr, and
    // output comes back empty.
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, 1);
        posix_spawn_file_actions_adddup2(&actions, output, 2);
    }
    // A server the program starts outlives it: neither holds a file of ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.output = "\"" + program + "\" could not be started: " + std::strerror(spawned);
    } else {
        const int status = WaitFor(child, timeoutMilliseconds);
        result.output = output >= 0 ? ReadAll(output) : std::string();
        if (status == -1)
            result.output = "\"" + program + "\" did not end in time";
        else
            result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (output >= 0)
        ::close(output);
    return result;
}

} // namespace platform
