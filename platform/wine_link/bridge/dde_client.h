#pragma once

#include "platform/qt/game_frame.h"

#include <windows.h>
#include <ddeml.h>

#include <string>

namespace winelink {

// The client end of one DDE conversation, in the thread that made it. Every
// method gives the answer frame for the tool set's side: "ack", "data" and the
// bytes, or "nack", a description and the error's number (282 when no
// application answered the initiate, 286 on a time-out, others as they come).
class DdeClient {
public:
    explicit DdeClient(DWORD timeoutMs);
    ~DdeClient();
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    platform::GameFrame Initiate(const std::string& application, const std::string& topic);
    // Pokes the text as CF_TEXT, with its terminating NUL. A poke the server
    // does not acknowledge fails: 288 when it says it is busy, 285 otherwise.
    platform::GameFrame Poke(const std::string& item, const std::string& text);
    // Asks for the item as CF_TEXT; the answer holds the server's text, up to
    // its first zero byte.
    platform::GameFrame Request(const std::string& item);
    void Terminate();

private:
    platform::GameFrame Failure(UINT dmlError) const;
    HSZ Name(const std::string& text) const;

    DWORD timeoutMs_;
    DWORD instance_ = 0;
    UINT initError_ = DMLERR_NO_ERROR;
    HCONV conversation_ = nullptr;
};

} // namespace winelink
