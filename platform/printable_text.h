#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 text with its control characters (C0, DEL and C1) written as "\xNN",
// so that text from a file shows whole in a box or on a terminal and cannot
// move a terminal's cursor or end a C string early. Line breaks and tabs stay
// when the text is a message of several lines.
enum class LineBreaks { Escaped, Kept };
std::string EscapedControls(std::string_view utf8, LineBreaks lineBreaks = LineBreaks::Escaped);

} // namespace platform
