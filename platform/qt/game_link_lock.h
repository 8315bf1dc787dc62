#pragma once

#include <string>

namespace platform {

// A lock on a name in the game link folder, held while the process serves it:
// the empty file "<name>.lock", locked with flock, which the system lets go of
// however the process ends. Two programs that start at once to serve one name
// cannot both take it, so that only the one that holds it ever makes, or
// clears away, the files of that name.
class GameLinkLock {
public:
    enum class Outcome { Taken, HeldByAnother, Failed };

    GameLinkLock() = default;
    // Removes the lock file, then lets go of the lock.
    ~GameLinkLock();
    GameLinkLock(const GameLinkLock&) = delete;
    GameLinkLock& operator=(const GameLinkLock&) = delete;

    // Takes the lock on name in folder; on Failed, error says why. A file of
    // the lock's name that is no empty file is left as it is and refused.
    Outcome Take(const std::string& folder, const std::string& name, std::string& error);

    // The lock file, while the lock is held; empty otherwise.
    const std::string& Path() const { return path_; }

private:
    int descriptor_ = -1;
    std::string path_;
};

} // namespace platform
