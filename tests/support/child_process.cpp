/*
 * Runs a function in a forked child and brings back, through a pipe, the text it returns. The
 * child writes the text whole and exits with kSaidItAll. The parent reads until the pipe closes,
 * then reaps the child and appends how it ended if it did not exit cleanly. A failure to set up
 * the pipe or the child comes back as a short message instead.
 */
#include "child_process.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kSaidItAll = 0;

void WriteWhole(int fd, const std::string& text)
{
    // Loops because write may put fewer bytes than asked. On an error other than EINTR it gives
    // up, leaving the parent a shorter text.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        done += static_cast<std::size_t>(put);
    }
}

std::string ReadUntilClosed(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string FailureInChild(const std::function<std::string()>& steps)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe to the child";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        WriteWhole(ends[1], steps());
        ::_exit(kSaidItAll);
    }
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        return "no child process";
    }
    // The parent has already closed its write end; without that, this read would never see end of
    // file.
    const std::string said = ReadUntilClosed(ends[0]);
    ::close(ends[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "the child was lost";
    // A crash in steps ends the child before it writes anything, so said may be empty here.
    if (WIFSIGNALED(status))
        return said + " (the child ended on signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kSaidItAll)
        return said + " (the child ended with " + std::to_string(WEXITSTATUS(status)) + ")";
    return said;
}

} // namespace testsupport
