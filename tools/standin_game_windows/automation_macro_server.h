#pragma once

#include "macro_game.h"

#include <string>

namespace standinwin {

// The identifier under which Creatures 2 registers its automation object.
inline constexpr char kCreatures2ProgId[] = "SFC2.OLE";

// Records the object's class for this program in the prefix's registry, as
// the game's set-up does: the identifier, and the program as its local server.
bool RegisterAutomationServer(const std::string& commandLine, std::string& error);

// Offers the object to other programs while this one runs, in the calling
// thread's single-threaded apartment. Its one method, FireCommand(I2, BSTR
// byref macro, BSTR byref reply), runs the macro and leaves the answer in reply.
bool StartAutomationMacroServer(const MacroGame& game);
// Withdraws the offer: a program that ends without it leaves Wine's object
// table pointing at a server that has gone.
void StopAutomationMacroServer();

} // namespace standinwin
