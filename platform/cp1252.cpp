/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes 0x80 to 0x9F go through a 32-entry table,
 * and every other byte is its own code point; the reverse uses the same table. There are two UTF-8
 * decoders. The lenient one used for conversion yields U+FFFD and steps one byte past a bad
 * sequence. NextUtf8Character is strict: it refuses overlong, surrogate and out-of-range forms and
 * leaves the position where it was. Lower-casing in this code page and UTF-8 encoding of one code
 * point complete the set.
 */
#include "cp1252.h"

#include <array>

namespace platform {

namespace {

// Bytes 0x80 to 0x9F; the rest of Windows-1252 is ISO 8859-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at pos; a malformed one gives U+FFFD and one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The lead byte's high bits give the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
    // gives 4. A continuation byte or a byte from 0xF8 up gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off at the end also costs only one byte, so the bytes after it are decoded on
    // their own.
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // 0x7F >> length keeps the lead byte's payload bits. For example, C3 A9 gives 0x03 from C3,
    // then (0x03 << 6) | 0x29, which is U+00E9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        // Only the lead byte is consumed, so the byte that broke the sequence starts the next
        // character.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += length;
    return cp;
}

} // namespace

void AppendUtf8Character(std::string& text, char32_t code)
{
    // A surrogate, or any value past U+10FFFF, has no UTF-8 form and is written as U+FFFD.
    if ((code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        code = 0xfffd;
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // Two bytes carry code points up to 0x7FF; U+00E9 becomes C3 A9.
        text.push_back(static_cast<char>(0xc0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        text.push_back(static_cast<char>(0xe0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
        // Four bytes carry U+10000 up to U+10FFFF.
        text.push_back(static_cast<char>(0xf0 | (code >> 18)));
        text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
}

char32_t Cp1252ToCodePoint(unsigned char byte)
{
    // Bytes below 0x80 and from 0xA0 up have the same number as their code point.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

int CodePointToCp1252(char32_t codePoint)
{
    // Code points 0x80 to 0x9F are not returned as they are; they are found only through the
    // table, and one that the table lacks gives -1.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint < 0x100))
        return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<int>(0x80 + i);
    return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes)
        AppendUtf8Character(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const int byte = CodePointToCp1252(NextCodePoint(utf8, pos));
        // U+FFFD has no Windows-1252 byte, so each malformed byte also becomes one '?'.
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

char Cp1252LowerCase(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    // Capitals 0xC0 to 0xDE, except 0xD7, have their lower case 0x20 higher; for example 0xC9
    // becomes 0xE9.
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return static_cast<char>(code + 0x20);
    switch (code) {
    case 0x8A: // S with caron
    case 0x8C: // OE
    case 0x8E: // Z with caron
        // These three capitals sit 0x10 below their lower case: 0x8A becomes 0x9A.
        return static_cast<char>(code + 0x10);
    case 0x9F: // Y with diaeresis
        return static_cast<char>(0xFF);
    default: return byte;
    }
}

std::string Cp1252LowerCase(std::string_view bytes)
{
    std::string lower(bytes);
    for (char& c : lower)
        c = Cp1252LowerCase(c);
    return lower;
}

std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xe0) == 0xc0)
        length = 2;
    else if ((lead & 0xf0) == 0xe0)
        length = 3;
    else if ((lead & 0xf8) == 0xf0)
        length = 4;
    // Unlike NextCodePoint, a failure here leaves at unchanged.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // kShortest gives the smallest code point that needs each length. C0 80 decodes to 0, which is
    // below 0x80, so it is refused as overlong.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return code;
}

} // namespace platform
