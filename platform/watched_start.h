#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// How a program fared in the first moments after StartAndWatch started it.
struct WatchedStart {
    // Still running when the watch ended, or ended well within it.
    bool started = false;
    // Otherwise why not: what the program wrote on its standard error before
    // it ended, or the system's reason when it could not be run at all.
    std::string complaint;
};

// Starts the program argv[0] (a path, or a name looked up on the PATH) with
// the rest of argv as its arguments, on its own: in a session of its own, it
// outlives this process and holds none of its files. For up to watchMs it is
// watched; a program that ends meanwhile with a failure did not start. What
// it writes on its standard error reaches this process's standard error for
// as long as it runs. whileWaiting runs every few milliseconds of the watch
// (a window program repaints its windows there).
WatchedStart StartAndWatch(const std::vector<std::string>& argv, const std::string& workingFolder, int watchMs,
                           const std::function<void()>& whileWaiting);

} // namespace platform
