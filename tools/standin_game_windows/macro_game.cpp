#include "macro_game.h"

#include "standin_queries.h"

#include <cstdio>

namespace standinwin {

std::string MacroGame::Run(const std::string& macro) const
{
    std::fprintf(stderr, "macro: %s\n", macro.c_str());
    std::fflush(stderr);
    return standin::AnswerMacro(world, macro);
}

} // namespace standinwin
