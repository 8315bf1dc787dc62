#pragma once

#include <functional>
#include <string>

namespace platform {

// The top-level windows of running games. A game endpoint publishes its window
// title in a file beside its socket; a window counts while the process that
// published it is alive.
struct WindowHandle {
    std::string file;
};

// Called once a window; true goes on with the next, false stops the enumeration.
using EnumWindowsProc = std::function<bool(const WindowHandle& window, long parameter)>;

// Calls proc for every game window, in a fixed order; stops when proc gives false.
void EnumWindows(const EnumWindowsProc& proc, long parameter);

// The window's title (Windows-1252 bytes), at most bufferSize - 1 characters as
// a buffer of bufferSize characters holds; empty when the window has gone.
std::string GetWindowTextA(const WindowHandle& window, int bufferSize);

// Publishes a window title for one endpoint while it lives.
class GameWindowPublication {
public:
    // Writes the window file for endpoint in folder; false and a text on failure.
    bool Publish(const std::string& folder, const std::string& endpoint, const std::string& title,
                 std::string& error);
    void Withdraw();
    ~GameWindowPublication() { Withdraw(); }

    const std::string& File() const { return file_; }

private:
    std::string file_;
};

// The window file that belongs to an endpoint.
std::string GameWindowFile(const std::string& folder, const std::string& endpoint);

} // namespace platform
