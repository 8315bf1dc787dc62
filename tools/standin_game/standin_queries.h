#pragma once

#include "standin_world.h"

#include <string>
#include <string_view>

namespace standin {

// What the game answers to a macro. The queries that the editor's AutoScript
// sends are answered from the world:
//   "dde: gids root"            the families, each followed by a blank
//   "dde: gids fmly F"          the genera of family F
//   "dde: gids gnus F G"        the species of F G
//   "dde: gids spcs F G S"      the events that have scripts for F G S
//   "dde: scrp F G S E"         the script's body after its header, empty when there is none
// found among the macro's commands (such as "inst,dde: gids root,endm").
// Every other macro gets an empty answer.
std::string AnswerMacro(const World& world, std::string_view macro);

} // namespace standin
