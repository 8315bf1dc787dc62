#pragma once

// A process working in the folder that a wineserver of the prefix works in,
// which is how the tool set tells that the prefix's server runs.
#include "test_sandbox.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class StandInWineServer {
public:
    explicit StandInWineServer(const std::string& prefix)
    {
        struct stat info {};
        ::stat(prefix.c_str(), &info);
        char name[64];
        std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino));
        const std::string made = MakeSandboxFolder(std::string("tmp/") + name);
        char resolved[PATH_MAX];
        const std::string folder = ::realpath(made.c_str(), resolved) != nullptr ? resolved : made;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(folder.c_str()) == 0)
                ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Its working folder is there once it runs sleep.
        const std::string link = "/proc/" + std::to_string(pid_) + "/cwd";
        char target[PATH_MAX];
        for (int tries = 0; pid_ > 0 && tries < 5000; ++tries) {
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
            if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == folder)
                break;
            ::usleep(1000);
        }
    }
    ~StandInWineServer() { Stop(); }
    StandInWineServer(const StandInWineServer&) = delete;
    StandInWineServer& operator=(const StandInWineServer&) = delete;

    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

} // namespace testsupport
