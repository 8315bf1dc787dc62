/*
 * Reports which game windows are open. A background thread checks every half second, for each of
 * the two game endpoints, the title of the first top-level window whose title belongs to it, and
 * writes a "window" frame whenever that differs from the last title sent; an empty title means no
 * such window was found.
 */
#include "game_window_watch.h"

#include "platform/qt/game_protocol.h"

#include <windows.h>

namespace winelink {

namespace gp = platform::gameprotocol;

namespace {

constexpr DWORD kWatchIntervalMs = 500;
constexpr int kTitleBuffer = 256;
constexpr char kWindow[] = "window";

std::string Lowered(std::string text)
{
    // Only ASCII letters are lowered; titles are then compared byte by byte.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsCreatures2Title(const std::string& lowered)
{
    return lowered.find("creatures 2") != std::string::npos;
}

bool BelongsTo(const std::string& endpoint, const std::string& title)
{
    const std::string lowered = Lowered(title);
    if (endpoint == gp::kCreatures2Endpoint)
        return IsCreatures2Title(lowered);
    // A first-endpoint title must start with "creatures" and not contain "creatures 2": "Creatures
    // - x" belongs to it, "Creatures 2 - x" only to the second endpoint.
    return lowered.rfind("creatures", 0) == 0 && !IsCreatures2Title(lowered);
}

struct Search {
    const std::string* endpoint;
    std::string title;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<Search*>(parameter);
    char buffer[kTitleBuffer] = {};
    const int length = GetWindowTextA(window, buffer, kTitleBuffer);
    const std::string title(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    if (!BelongsTo(*search.endpoint, title))
        return TRUE;
    search.title = title;
    // FALSE stops the enumeration at the first matching window.
    return FALSE;
}

struct Watch {
    FramePipe* pipe;
    std::string shown[2];
};

DWORD WINAPI WatchGames(void* parameter)
{
    auto& watch = *static_cast<Watch*>(parameter);
    const std::string endpoints[2] = {gp::kCreatures1Endpoint, gp::kCreatures2Endpoint};
    for (;;) {
        for (int i = 0; i < 2; ++i) {
            const std::string title = FindGameWindowTitle(endpoints[i]);
            // shown changes only after a successful write, so a failed write is tried again on the
            // next pass.
            if (title != watch.shown[i] && watch.pipe->Write({kWindow, endpoints[i], title}))
                watch.shown[i] = title;
        }
        Sleep(kWatchIntervalMs);
    }
}

} // namespace

std::string FindGameWindowTitle(const std::string& endpoint)
{
    Search search{&endpoint, {}};
    EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&search));
    return search.title;
}

bool StartGameWindowWatch(FramePipe& pipe)
{
    // Static so it outlives this call; the thread is never joined and runs until the process ends.
    static Watch watch{&pipe, {}};
    HANDLE thread = CreateThread(nullptr, 0, WatchGames, &watch, 0, nullptr);
    if (!thread)
        return false;
    CloseHandle(thread);
    return true;
}

} // namespace winelink
