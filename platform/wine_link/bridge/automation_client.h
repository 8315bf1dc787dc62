#pragma once

#include "platform/qt/game_frame.h"

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace winelink {

// The client of one game automation object, made and called in one thread that
// has joined a single-threaded apartment. Answers are frames for the tool set's
// side: "ack" for a made object; "return" and every argument's type and value
// after a call; "error", a number and a description otherwise.
class AutomationClient {
public:
    AutomationClient() = default;
    ~AutomationClient();
    AutomationClient(const AutomationClient&) = delete;
    AutomationClient& operator=(const AutomationClient&) = delete;

    // Creates the object registered under identifier, served by a program of its own.
    platform::GameFrame Create(const std::string& identifier);

    // Calls method by name. arguments are pairs of type ("I2", "BSTR") and value;
    // a 16-bit integer goes by value, a string by reference.
    platform::GameFrame Call(const std::string& method, const platform::GameFrame& arguments);

    void Release();

private:
    IDispatch* object_ = nullptr;
};

} // namespace winelink
