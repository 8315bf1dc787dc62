#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace platform {

// Ctrl+C, SIGTERM and a closed terminal end a process that serves game
// endpoints; its socket and window files go with it. The signals are held
// from before the first file is made until the handler knows the files, so
// that none ends the process in between and leaves them behind for the next
// one to meet as its own.
class EndingSignalsHeld {
public:
    // Holds SIGINT, SIGTERM and SIGHUP.
    EndingSignalsHeld();
    // Lets them in again; one that came meanwhile is handled now.
    ~EndingSignalsHeld() { Release(); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

    // From now on an ending signal removes these files and ends the process
    // with exit code 0. Call it while the signals are held.
    void RemoveOnSignal(std::vector<std::string> files);
    // Lets the signals in again, before a child is started, which would
    // otherwise inherit them held.
    void Release();

private:
    sigset_t held_;
    sigset_t before_;
    bool holding_ = false;
};

} // namespace platform
