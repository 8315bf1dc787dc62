#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The games' 8-bit text is Windows-1252. Documents keep its bytes; these turn
// them into UTF-8 for the user interface and back. The five bytes that
// Windows-1252 leaves undefined map to the C1 controls of the same number, so
// every byte string survives the round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become '?'. Invalid UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);

// One character: the Unicode code point of a Windows-1252 byte, and back
// (-1 when the code point has no Windows-1252 byte).
char32_t Cp1252ToCodePoint(unsigned char byte);
int CodePointToCp1252(char32_t codePoint);

// Lower case as the Windows string functions make it in this code page: the
// ASCII capitals and the accented ones ("\xC9" becomes "\xE9", "\x8A" becomes
// "\x9A"); every other byte stays.
char Cp1252LowerCase(char byte);
std::string Cp1252LowerCase(std::string_view bytes);

// The code point of the UTF-8 character at at, which it then passes; nothing
// where the bytes there are no UTF-8 (a cut, overlong or surrogate form).
std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at);

// Appends the UTF-8 form of one code point; a surrogate, or a number past
// U+10FFFF, is written as U+FFFD.
void AppendUtf8Character(std::string& text, char32_t code);

} // namespace platform
