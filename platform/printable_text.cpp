/*
 * Copies UTF-8 text byte by byte, writing each C0, DEL or C1 control as "\xNN" and every other
 * byte unchanged.
 */
#include "printable_text.h"

#include <cstdio>

namespace platform {

namespace {

void AppendEscaped(std::string& text, unsigned code)
{
    char escaped[8];
    // Codes are at most 0xFF, so "\xNN" and its null always fit in the 8 bytes.
    std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
    text += escaped;
}

} // namespace

std::string EscapedControls(std::string_view utf8, LineBreaks lineBreaks)
{
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const bool kept = lineBreaks == LineBreaks::Kept && (byte == '\n' || byte == '\r' || byte == '\t');
        if ((byte < 0x20 || byte == 0x7F) && !kept) {
            AppendEscaped(text, byte);
            continue;
        }
        // The C1 controls, U+0080 to U+009F, are 0xC2 0x80 to 0xC2 0x9F.
        if (byte == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                // The C1 control is written as its second byte, so 0xC2 0x85 becomes "\x85" and
                // the 0xC2 is dropped; a 0xC2 that ends the text is copied as it is.
                AppendEscaped(text, next);
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

} // namespace platform
