/*
 * Measures peak resident memory, of a child run or of this process, from the kernel's rusage
 * counters. PeakMemoryOfRunMB forks, enters folder when one is given, and execs the program with
 * the extra environment entries placed ahead of the inherited ones; wait4 then collects that
 * child's own usage.
 */
#include "peak_memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace benchsupport {

double PeakMemoryOfRunMB(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment, const std::string& folder)
{
    // Made before the fork: the child only calls what is safe after it.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries = extraEnvironment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0)
        return -1;
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // ru_maxrss is in kilobytes on Linux, so 524288 becomes 512.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double PeakMemoryOfThisProcessMiB()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

std::string OwnProgramFile()
{
    char path[PATH_MAX] = {};
    // readlink adds no terminating zero, so the returned length builds the string; an error gives
    // an empty string.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

} // namespace benchsupport
