#include "game_link_lock.h"

#include "../file_io.h"
#include "game_link_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

GameLinkLock::~GameLinkLock()
{
    if (descriptor_ < 0)
        return;
    // Removed while it is still held: whoever opens it now finds it gone
    // once it has the lock, and makes a new one.
    ::unlink(path_.c_str());
    ::close(descriptor_);
}

GameLinkLock::Outcome GameLinkLock::Take(const std::string& folder, const std::string& name, std::string& error)
{
    const std::string path = GameLinkPath(folder, name + ".lock");
    for (;;) {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            error = "Cannot open the lock '" + path + "': " + SystemErrorText(errno) + ".";
            return Outcome::Failed;
        }
        struct stat opened {};
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size != 0) {
            ::close(descriptor);
            error = "'" + path + "' is in the way: it is no lock of the game link, so it was left as it is. "
                    "Move it away, and start again.";
            return Outcome::Failed;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int failure = errno;
            ::close(descriptor);
            if (failure == EWOULDBLOCK)
                return Outcome::HeldByAnother;
            error = "Cannot lock '" + path + "': " + SystemErrorText(failure) + ".";
            return Outcome::Failed;
        }
        // The one who held it may have removed it in between: then the lock
        // taken is on a file no one else will open.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && SameFile(opened, named)) {
            descriptor_ = descriptor;
            path_ = path;
            return Outcome::Taken;
        }
        ::close(descriptor);
    }
}

} // namespace platform
