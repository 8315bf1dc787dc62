/*
 * Runs a program as a child process and reads the number it prints. NumberFromRun forks, points
 * the child's standard output at a pipe and execs, while the parent reads that output, waits for
 * the child and parses it; the public functions only choose the path, either this process's own
 * file or another program's.
 */
#include "fresh_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace benchsupport {

namespace {

double NumberFromRun(const char* path, const char* programName, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(programName)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execv(path, argv.data());
        // Exit code 127 marks an exec that failed, which the parent turns into -1.
        _exit(127);
    }
    close(channel[1]);
    std::string text;
    char buffer[64];
    ssize_t got = 0;
    // Reading stops at end of output or once 256 bytes or more are held; a failed fork skips it,
    // leaving the text empty so the result is -1.
    while (child > 0 && text.size() < 256 && (got = read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (text.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // strtod reads the leading number and ignores what follows, such as a newline.
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

double NumberFromFreshRun(const char* programName, const std::string& option)
{
    return NumberFromRun("/proc/self/exe", programName, {option});
}

double NumberFromProgramRun(const std::string& program, const std::string& option)
{
    return NumberFromProgramRun(program, std::vector<std::string>{option});
}

double NumberFromProgramRun(const std::string& program, const std::vector<std::string>& arguments)
{
    return NumberFromRun(program.c_str(), program.c_str(), arguments);
}

} // namespace benchsupport
