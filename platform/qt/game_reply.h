#pragma once

#include <QString>

#include <string>

namespace platform {

// A game's answer as text: the Windows-1252 bytes decoded, with the trailing NUL,
// CR and LF characters that the games leave on their answers dropped. Blanks are
// kept: a list of numbers ends with one.
QString DecodeGameReply(const std::string& bytes);

} // namespace platform
