#pragma once

#include "macro_game.h"

#include <string>

namespace standinwin {

// The identifier under which Creatures 2 registers its automation object.
inline constexpr char kCreatures2ProgId[] = "SFC2.OLE";

// Records "SFC2.OLE" in the prefix's registry and offers the object to other
// programs while this one runs, in the calling thread's single-threaded
// apartment. Its one method, FireCommand(I2, BSTR byref macro, BSTR byref
// reply), runs the macro and leaves the answer in reply.
// The class is a new one every run, unless classText ("{...}") names one, as a
// game's fixed class.
bool StartAutomationMacroServer(const MacroGame& game, const std::string& classText, std::string& error);
// Withdraws the offer: a program that ends without it leaves Wine's object
// table pointing at a server that has gone.
void StopAutomationMacroServer();

} // namespace standinwin
