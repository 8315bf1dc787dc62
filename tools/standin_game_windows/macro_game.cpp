/*
 * Runs a macro by logging it on stderr, flushed at once, and answering it from the world. The
 * stall instead pumps this thread's messages until WM_QUIT or an error ends GetMessageA. It then
 * posts a fresh quit so the loop it ran inside ends too.
 */
#include "macro_game.h"

#include "tools/standin_game/standin_queries.h"

#include <windows.h>

#include <cstdio>

namespace standinwin {

std::string MacroGame::Run(const std::string& macro) const
{
    std::fprintf(stderr, "macro: %s\n", macro.c_str());
    std::fflush(stderr);
    return standin::AnswerMacro(world, macro);
}


void StallUntilTheEnd()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The outer message loops end too.
    PostQuitMessage(0);
}

} // namespace standinwin
