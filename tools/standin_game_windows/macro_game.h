#pragma once

#include "tools/standin_game/standin_world.h"

#include <string>

namespace standinwin {

// What the Windows stand-in game does with a macro, whichever way it came in:
// logs it on stderr and answers it from the world. A stalled game never answers.
struct MacroGame {
    standin::World world;
    bool stall = false;

    std::string Run(const std::string& macro) const;
};

// What a stalled game does with a macro: keeps its windows alive but never
// gets to the macro, until the program is asked to end. Gives back once it is.
void StallUntilTheEnd();

} // namespace standinwin
