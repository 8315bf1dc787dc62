#include "game_endpoint_signals.h"

#include <unistd.h>

namespace platform {

namespace {

// Set while the signals are held, read only by the handler.
std::vector<std::string> filesToRemove;

extern "C" void RemoveFilesAndEnd(int)
{
    // Only calls that are safe in a signal handler.
    for (const auto& file : filesToRemove)
        unlink(file.c_str());
    _exit(0);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    sigemptyset(&held_);
    for (int signal : kEndingSignals)
        sigaddset(&held_, signal);
    holding_ = sigprocmask(SIG_BLOCK, &held_, &before_) == 0;
}

void EndingSignalsHeld::RemoveOnSignal(std::vector<std::string> files)
{
    filesToRemove = std::move(files);
    struct sigaction action {};
    action.sa_handler = RemoveFilesAndEnd;
    sigfillset(&action.sa_mask);
    for (int signal : kEndingSignals)
        sigaction(signal, &action, nullptr);
}

void EndingSignalsHeld::Release()
{
    if (!holding_)
        return;
    holding_ = false;
    sigprocmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace platform
