#pragma once

#include "macro_game.h"

namespace standinwin {

// Serves the DDE conversation "Vivarium|Macro" as Creatures 1 does: a macro
// poked to the item "Macro" runs, and a request of the item gives its answer
// as CF_TEXT. A stalled game never acknowledges the poke, so the client times out.
bool StartDdeMacroServer(const MacroGame& game);
void StopDdeMacroServer();

} // namespace standinwin
