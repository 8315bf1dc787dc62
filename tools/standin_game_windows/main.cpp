// A stand-in for the games as Windows programs, for trying the Wine game link:
//   standin_game_windows --game 1|2 [--world FILE] [--stall] [--end-with-input]
//                        [--poke-answer ack|busy|refuse] [--reply-padding BYTES]
//                        [--class {CLSID}]
// Creatures 1 serves the DDE conversation "Vivarium|Macro" with a window titled
// "Creatures"; Creatures 2 records "SFC2.OLE" in the prefix's registry and offers
// that automation object, with a window titled "Creatures 2". Both answer macros
// from a world file as the Linux stand-in does, log them on stderr, and run until
// their window is closed (or, with --end-with-input, until their standard input
// ends, as tests end them). Creatures 1 can answer every poke as busy or refused,
// and hand replies in data handles with more bytes after the text's zero;
// Creatures 2 offers a new class every run unless --class names the game's own.

#include "automation_macro_server.h"
#include "dde_macro_server.h"
#include "macro_game.h"

#include "tools/standin_game/standin_world.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Options {
    int game = 2;
    bool stall = false;
    standinwin::DdeServing dde;
    std::string automationClass;
    bool endWithInput = false;
    std::string worldFile;
};

bool ReadPokeAnswer(const std::string& text, standinwin::DdeServing::Poke& poke)
{
    using Poke = standinwin::DdeServing::Poke;
    if (text == "ack")
        poke = Poke::Acknowledge;
    else if (text == "busy")
        poke = Poke::Busy;
    else if (text == "refuse")
        poke = Poke::NotProcessed;
    else
        return false;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--game" && i + 1 < argc && (std::strcmp(argv[i + 1], "1") == 0 || std::strcmp(argv[i + 1], "2") == 0))
            options.game = argv[++i][0] - '0';
        else if (option == "--world" && i + 1 < argc)
            options.worldFile = argv[++i];
        else if (option == "--stall")
            options.stall = true;
        else if (option == "--poke-answer" && i + 1 < argc) {
            if (!ReadPokeAnswer(argv[++i], options.dde.poke))
                return false;
        }
        else if (option == "--class" && i + 1 < argc)
            options.automationClass = argv[++i];
        else if (option == "--reply-padding" && i + 1 < argc)
            options.dde.replyPadding = std::strtoul(argv[++i], nullptr, 10);
        else if (option == "--end-with-input")
            options.endWithInput = true;
        else
            return false;
    }
    return true;
}

bool LoadWorld(const std::string& file, standin::World& world, std::string& error)
{
    if (file.empty())
        return true;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        error = "Cannot read the world file '" + file + "'.";
        return false;
    }
    std::string readError;
    if (!standin::ReadWorld(bytes.str(), world, readError)) {
        error = "The world file '" + file + "' is damaged: " + readError;
        return false;
    }
    return true;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeGameWindow(const char* title)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DrovaneStandinGame";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("DrovaneStandinGame", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                                200, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

DWORD WINAPI CloseWhenInputEnds(void* window)
{
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    PostMessageA(static_cast<HWND>(window), WM_CLOSE, 0, 0);
    return 0;
}

HWND gameWindow = nullptr;

// Ctrl+C closes the window, so that the game withdraws what it offered.
BOOL WINAPI CloseOnControlEvent(DWORD)
{
    PostMessageA(gameWindow, WM_CLOSE, 0, 0);
    return TRUE;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Fail("usage: standin_game_windows --game 1|2 [--world FILE] [--stall] [--poke-answer ack|busy|refuse]\n"
                    "                            [--reply-padding BYTES] [--class {CLSID}]\n"
                    "                            [--end-with-input]");
    std::string error;

    standinwin::MacroGame game;
    game.stall = options.stall;
    if (!LoadWorld(options.worldFile, game.world, error))
        return Fail(error);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return Fail("Cannot start COM.");
    if (options.game == 1 && !standinwin::StartDdeMacroServer(game, options.dde))
        return Fail("Cannot serve DDE \"Vivarium|Macro\".");
    if (options.game == 2 && !standinwin::StartAutomationMacroServer(game, options.automationClass, error))
        return Fail(error);
    HWND window = MakeGameWindow(options.game == 1 ? "Creatures" : "Creatures 2");
    if (!window)
        return Fail("Cannot make the game's window (error " + std::to_string(GetLastError()) + ").");
    gameWindow = window;
    SetConsoleCtrlHandler(CloseOnControlEvent, TRUE);
    if (options.endWithInput)
        CloseHandle(CreateThread(nullptr, 0, CloseWhenInputEnds, window, 0, nullptr));
    std::fprintf(stderr, "Creatures %d stand-in running\n", options.game);
    std::fflush(stderr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (options.game == 1)
        standinwin::StopDdeMacroServer();
    else
        standinwin::StopAutomationMacroServer();
    std::fprintf(stderr, "Creatures %d stand-in ended\n", options.game);
    std::fflush(stderr);
    // Callers may still hold the object; the apartment is not waited for.
    ExitProcess(0);
}
