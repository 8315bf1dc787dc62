#pragma once

#include "macro_game.h"

#include <cstddef>

namespace standinwin {

// How the DDE server answers, for trying the link's handling of other servers.
struct DdeServing {
    enum class Poke { Acknowledge, Busy, NotProcessed };
    Poke poke = Poke::Acknowledge;
    // Bytes after the answer's terminating zero in every data handle given.
    std::size_t replyPadding = 0;
};

// Serves the DDE conversation "Vivarium|Macro" as Creatures 1 does: a macro
// poked to the item "Macro" runs, and a request of the item gives its answer
// as CF_TEXT. A stalled game never acknowledges the poke, so the client times out.
bool StartDdeMacroServer(const MacroGame& game, const DdeServing& serving);
void StopDdeMacroServer();

} // namespace standinwin
