/*
 * Drops trailing NUL, CR and LF bytes from a game's answer and decodes the rest as Windows-1252;
 * an answer made only of those becomes empty.
 */
#include "game_reply.h"

#include "text_codec.h"

#include <string_view>

namespace platform {

QString DecodeGameReply(const std::string& bytes)
{
    std::string_view text(bytes);
    while (!text.empty() && (text.back() == '\0' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return FromCp1252(text);
}

} // namespace platform
