/*
 * Forks a child that saves in place, with an observer that stops the child by SIGSTOP at the
 * chosen step and byte count. The parent waits for either the stop or the exit, then kills a
 * stopped child and reaps it.
 */
#include "killed_save.h"

#include "platform/file_io.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool KillSaveInPlaceAt(const std::string& path, const std::string& bytes, platform::InPlaceStep step,
                       std::uint64_t bytesDone)
{
    const pid_t child = ::fork();
    if (child == 0) {
        platform::SetInPlaceWriteObserver([step, bytesDone](platform::InPlaceStep now, std::uint64_t done) {
            if (now == step && done == bytesDone)
                ::raise(SIGSTOP);
        });
        platform::WriteFileAtomically(path, bytes, nullptr, platform::AtSymbolicLink::WriteThrough);
        ::_exit(0);
    }
    if (child < 0)
        return false;
    int status = 0;
    // WUNTRACED lets waitpid return when the child stops, not only when it ends.
    if (::waitpid(child, &status, WUNTRACED) != child)
        return false;
    const bool stopped = WIFSTOPPED(status);
    // SIGKILL ends the stopped child without resuming it, so nothing past the chosen point gets
    // written.
    if (stopped)
        ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return stopped;
}

} // namespace testsupport
