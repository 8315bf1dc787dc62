/*
 * Reads the values of one key out of registry text. The bytes go through LogicalLineReader, which
 * joins continued lines; ParseRegistryText checks the header line, then follows each bracketed key
 * line, comparing its FoldedKeyNames with the wanted key's, and keeps the string and dword values
 * that ParseValueLine and EscapedText read under that key. One line it cannot read makes the whole
 * parse give nothing. Wine's own files are parsed as they are, with escaped key names; an exported
 * file is first turned from UTF-16 into UTF-8 and read with full, unescaped key names.
 */
#include "wine_registry_text.h"

#include "cp1252.h"

#include <algorithm>

namespace platform {

namespace {

char LowerAscii(char c)
{
    // Only ASCII A to Z is folded; any other byte, such as part of a UTF-8 character, stays as it
    // is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The file's lines one at a time, with continuations ("\\" at the end) joined
// and line ends removed. A line is looked at in the file's own bytes; only a
// joined one is copied, so reading costs no more memory than its longest line.
class LogicalLineReader {
public:
    // Only a view is kept, so the bytes must outlive the reader and every line it hands out.
    explicit LogicalLineReader(std::string_view bytes) : bytes_(bytes) {}

    bool Next(std::string_view& line)
    {
        if (at_ >= bytes_.size())
            return false;
        std::string_view physical = NextPhysical();
        if (!EndsWithContinuation(physical)) {
            line = physical;
            return true;
        }
        // The trailing backslash is dropped and the rest copied, since the joined line no longer
        // lies whole in the file's bytes.
        joined_.assign(physical.substr(0, physical.size() - 1));
        // A file that ends right after a continuation gives the joined text as it stands.
        while (at_ < bytes_.size()) {
            physical = NextPhysical();
            // Leading blanks of a continued line are dropped, so "a\" followed by "   b" becomes
            // "ab"; an all-blank line gives npos, which min clamps to the size, leaving it empty.
            physical.remove_prefix(std::min(physical.find_first_not_of(" \t"), physical.size()));
            const bool continues = EndsWithContinuation(physical);
            joined_.append(continues ? physical.substr(0, physical.size() - 1) : physical);
            if (!continues)
                break;
        }
        // The line views joined_ and so holds only until the next call to Next.
        line = joined_;
        return true;
    }

private:
    static bool EndsWithContinuation(std::string_view line) { return !line.empty() && line.back() == '\\'; }

    std::string_view NextPhysical()
    {
        std::size_t end = bytes_.find('\n', at_);
        if (end == std::string_view::npos)
            end = bytes_.size();
        std::string_view line = bytes_.substr(at_, end - at_);
        // With no newline left, end is the size and at_ goes one past it, which ends reading.
        at_ = end + 1;
        // A carriage return before the newline is dropped, so CRLF files read like LF ones.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string joined_;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads escaped text from at up to the unescaped terminator; at then stands
// just past the terminator. Nothing when the terminator is missing.
std::optional<std::string> EscapedText(std::string_view line, std::size_t& at, char terminator)
{
    std::string text;
    while (at < line.size()) {
        const char c = line[at++];
        if (c == terminator)
            return text;
        if (c != '\\') {
            text.push_back(c);
            continue;
        }
        // A backslash as the line's last character escapes nothing, so the text is damaged.
        if (at >= line.size())
            return std::nullopt;
        const char escaped = line[at++];
        switch (escaped) {
        case 'n': text.push_back('\n'); break;
        case 'r': text.push_back('\r'); break;
        case 't': text.push_back('\t'); break;
        case 'x': {
            unsigned code = 0;
            int digits = 0;
            // At most four hex digits are taken: "\x00e9t" gives U+00E9 followed by "t".
            for (; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits)
                code = code * 16 + static_cast<unsigned>(HexDigit(line[at++]));
            // "\x" with no hex digit after it is damaged.
            if (digits == 0)
                return std::nullopt;
            AppendUtf8Character(text, code);
            break;
        }
        default: text.push_back(escaped); break; // \\, \" and the like stand for themselves
        }
    }
    return std::nullopt;
}

bool OnlyBlanksFrom(std::string_view line, std::size_t at)
{
    return line.find_first_not_of(" \t", at) == std::string_view::npos;
}

std::optional<std::uint32_t> DwordData(std::string_view data)
{
    // Trailing blanks are dropped; more than eight digits would not fit 32 bits and so count as
    // damaged. "dword:0000002a" gives 42.
    while (!data.empty() && (data.back() == ' ' || data.back() == '\t'))
        data.remove_suffix(1);
    if (data.empty() || data.size() > 8)
        return std::nullopt;
    std::uint32_t number = 0;
    for (const char c : data) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return number;
}

enum class LineResult { Value, Skipped, Damaged };

// One "name"=data line. Kinds other than strings and dwords are skipped.
LineResult ParseValueLine(std::string_view line, NamedRegistryValue& value)
{
    std::size_t at = 0;
    // The caller passes only lines that start with '"' or '@', so line[0] exists and at 1 stands
    // just past the opening quote.
    if (line[0] == '@') {
        value.name.clear();
        at = 1;
    } else {
        at = 1;
        auto name = EscapedText(line, at, '"');
        if (!name)
            return LineResult::Damaged;
        value.name = std::move(*name);
    }
    // The '=' must follow the name directly; a blank before it makes the line damaged.
    if (at >= line.size() || line[at] != '=')
        return LineResult::Damaged;
    const std::string_view data = line.substr(at + 1);
    std::size_t textStart = std::string_view::npos;
    // textStart points just past the opening quote: 1 for a plain string, 8 for the eight
    // characters of str(2):".
    if (data.starts_with("\""))
        textStart = 1;
    else if (data.starts_with("str(2):\""))
        textStart = 8;
    if (textStart != std::string_view::npos) {
        auto text = EscapedText(data, textStart, '"');
        // Only blanks may follow the closing quote.
        if (!text || !OnlyBlanksFrom(data, textStart))
            return LineResult::Damaged;
        value.value = std::move(*text);
        return LineResult::Value;
    }
    if (data.starts_with("dword:")) {
        const auto number = DwordData(data.substr(6));
        if (!number)
            return LineResult::Damaged;
        value.value = *number;
        return LineResult::Value;
    }
    // Binary kinds (hex:, hex(7): and the like) and other str(n) kinds are known forms and are
    // skipped; any other data is damaged.
    if (data.starts_with("hex") || data.starts_with("str("))
        return LineResult::Skipped;
    return LineResult::Damaged;
}

// How a registry text names its keys: Wine's own files escape them, relative
// to their root, and stamp each with a time; an exported file gives the full
// name as it stands.
struct RegistryTextForm {
    std::string_view header;
    bool escapedKeyNames;
};

constexpr RegistryTextForm kWineFile{"WINE REGISTRY Version 2", true};
constexpr RegistryTextForm kExportedFile{"Windows Registry Editor Version 5.00", false};

std::optional<std::string> KeyNameOfLine(std::string_view line, const RegistryTextForm& form)
{
    if (!form.escapedKeyNames) {
        // An exported key name runs from after '[' to the last ']', and only blanks may follow it;
        // a Wine file's name ends at its first unescaped ']', and what follows, the time stamp, is
        // not read.
        const std::size_t end = line.rfind(']');
        if (end == std::string_view::npos || !OnlyBlanksFrom(line, end + 1))
            return std::nullopt;
        return std::string(line.substr(1, end - 1));
    }
    std::size_t at = 1;
    return EscapedText(line, at, ']');
}

std::optional<std::vector<NamedRegistryValue>> ParseRegistryText(std::string_view text, const std::string& keyPath,
                                                                 const RegistryTextForm& form)
{
    LogicalLineReader lines(text);
    std::string_view line;
    // An empty file, or one whose first logical line is not the header, gives nothing.
    if (!lines.Next(line) || !line.starts_with(form.header))
        return std::nullopt;
    const std::vector<std::string> wanted = FoldedKeyNames(keyPath);
    // found stays empty until the wanted key's line is seen: a missing key gives nothing, a key
    // without readable values an empty list.
    std::optional<std::vector<NamedRegistryValue>> found;
    bool inWanted = false;
    while (lines.Next(line)) {
        // Blank lines and lines of ';' or '#', such as Wine's "#time=" and "#arch=", are skipped;
        // a blank test first keeps line[0] in range.
        if (OnlyBlanksFrom(line, 0) || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const auto name = KeyNameOfLine(line, form);
            if (!name)
                return std::nullopt;
            // A key that stands twice keeps its first values.
            inWanted = !found && FoldedKeyNames(*name) == wanted;
            if (inWanted)
                found.emplace();
            continue;
        }
        // Any other line is damaged, and with it the whole file.
        if (line[0] != '"' && line[0] != '@')
            return std::nullopt;
        NamedRegistryValue value;
        const LineResult result = ParseValueLine(line, value);
        if (result == LineResult::Damaged)
            return std::nullopt;
        // Values of other keys are still parsed, so a damaged line anywhere fails the read, but
        // are not kept.
        if (result == LineResult::Value && inWanted)
            found->push_back(std::move(value));
    }
    return found;
}

// UTF-16 in little-endian order after its byte order mark, as UTF-8; nothing
// for other bytes. A lone surrogate becomes U+FFFD.
std::optional<std::string> Utf8FromUtf16File(std::string_view bytes)
{
    // An odd byte count, or no FF FE byte order mark, is not UTF-16 little-endian.
    if (bytes.size() % 2 != 0 || !bytes.starts_with("\xff\xfe"))
        return std::nullopt;
    const auto unit = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    // Reading starts past the two-byte mark.
    for (std::size_t at = 2; at < bytes.size(); at += 2) {
        unsigned code = unit(at);
        if (code >= 0xd800 && code <= 0xdbff && at + 2 < bytes.size()) {
            const unsigned low = unit(at + 2);
            if (low >= 0xdc00 && low <= 0xdfff) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both
                // units are used.
                code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                at += 2;
            }
        }
        AppendUtf8Character(text, code);
    }
    return text;
}

} // namespace

// Key names split at backslashes, empty names skipped, folded to lower case.
std::vector<std::string> FoldedKeyNames(std::string_view keyPath)
{
    std::vector<std::string> names;
    std::string name;
    for (const char c : keyPath) {
        // "Software\\Wine\" gives {"software", "wine"}, so doubled and trailing backslashes do not
        // change a match.
        if (c == '\\') {
            if (!name.empty())
                names.push_back(std::move(name));
            name.clear();
        } else {
            name.push_back(LowerAscii(c));
        }
    }
    if (!name.empty())
        names.push_back(std::move(name));
    return names;
}

std::optional<std::vector<NamedRegistryValue>> ParseWineRegistryKey(std::string_view bytes,
                                                                    const std::string& keyPath)
{
    return ParseRegistryText(bytes, keyPath, kWineFile);
}

std::optional<std::string> WineRegistryArchitecture(std::string_view bytes)
{
    constexpr std::string_view kArchitecture = "#arch=";
    LogicalLineReader lines(bytes);
    std::string_view line;
    // Only lines before the first key line are looked at.
    while (lines.Next(line) && !line.starts_with("[")) {
        if (!line.starts_with(kArchitecture))
            continue;
        line.remove_prefix(kArchitecture.size());
        // "#arch=win64  " gives "win64"; all blanks after "=" give an empty text.
        return std::string(line.substr(0, line.find_last_not_of(" \t") + 1));
    }
    return std::nullopt;
}

std::optional<std::vector<NamedRegistryValue>> ParseExportedRegistryKey(std::string_view bytes,
                                                                        const std::string& keyName)
{
    // Bytes that are not UTF-16 little-endian read as having no key.
    const auto text = Utf8FromUtf16File(bytes);
    if (!text)
        return std::nullopt;
    return ParseRegistryText(*text, keyName, kExportedFile);
}

} // namespace platform
