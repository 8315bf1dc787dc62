#pragma once

#include "frame_pipe.h"

#include <windows.h>

#include <deque>
#include <string>

namespace winelink {

// What a connection is told when the link itself cannot serve a request.
platform::GameFrame Refusal(const std::string& endpoint, const std::string& text);

// One connection of the tool set to a game endpoint, served by a thread of its
// own: the DDE conversation or the automation object lives in that thread, and
// a game that stops answering holds up only this connection.
class LinkWorker {
public:
    // Starts the thread; nullptr when none could be started. The new link waits
    // (a little while at most) until the one before it on the same endpoint has
    // ended, given as the event that worker's Ended gave: a game still busy
    // ending the last conversation may not hear the next one's initiate.
    static LinkWorker* Start(std::string key, std::string endpoint, FramePipe& pipe, HANDLE previousEnded);

    // An event of its own that is set once this worker's link has ended.
    HANDLE Ended() const;

    // Queues a request ([number, verb, arguments...]); false when too much waits.
    bool Post(platform::GameFrame request);

    // Ends the link once what is queued is done; the worker then frees itself
    // and must not be used again.
    void Close();

    // Workers still running, closed or not.
    static LONG Running();

private:
    LinkWorker(std::string key, std::string endpoint, FramePipe& pipe, HANDLE previousEnded);
    ~LinkWorker();

    static DWORD WINAPI ThreadMain(void* self);
    void Serve();
    bool NextRequest(platform::GameFrame& request, bool& closed);
    void Answer(const std::string& number, const platform::GameFrame& answer);

    std::string key_;
    std::string endpoint_;
    FramePipe& pipe_;
    CRITICAL_SECTION lock_;
    HANDLE wake_;
    HANDLE previousEnded_;
    HANDLE ended_;
    std::deque<platform::GameFrame> queue_;
    std::size_t queuedBytes_ = 0;
    bool closing_ = false;
};

} // namespace winelink
