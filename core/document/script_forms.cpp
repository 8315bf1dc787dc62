#include "script_forms.h"

#include <array>

namespace document {

namespace {

// Characters that have a rule of their own in UnformatScript; a run of any
// others (spaces included, once the result has begun) is copied as it stands.
constexpr std::array<bool, 256> kHasOwnRule = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("\r*',\t[] "))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool HasOwnRule(char c)
{
    return kHasOwnRule[static_cast<unsigned char>(c)];
}

std::size_t EndOfPlainRun(std::string_view script, std::size_t position)
{
    while (position < script.size() && (!HasOwnRule(script[position]) || script[position] == ' '))
        ++position;
    return position;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void DropTrailingBlanks(std::string& text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
}

// Past a line end: every further CR, LF, tab and space, so that blank lines
// and the indentation of the next line vanish.
std::size_t SkipLineBreakRun(std::string_view script, std::size_t position)
{
    while (position < script.size()) {
        const char c = script[position];
        if (c != '\r' && c != '\n' && !IsBlank(c))
            break;
        ++position;
    }
    return position;
}

std::size_t EndOfComment(std::string_view script, std::size_t position)
{
    const std::size_t end = script.find_first_of("\r\n", position);
    return end == std::string_view::npos ? script.size() : end;
}

bool StartsComment(char c)
{
    return c == '*' || c == '\'';
}

// Square brackets enclose a text argument, in which a comma is text; the
// first "]" closes it, however many "[" came before. Every walk of a script,
// in either form, follows the brackets this one way, so that the commas that
// end commands are the same ones on reading and on writing.
class Brackets {
public:
    bool Inside() const { return inside_; }
    void Pass(char c)
    {
        if (c == '[')
            inside_ = true;
        else if (c == ']')
            inside_ = false;
    }

private:
    bool inside_ = false;
};

// The next comma from position on that ends a command: one outside comments
// and square brackets, as UnformatScript finds them. The walk starts outside
// brackets, so position is the start of the text or just past such a comma.
std::size_t NextCommaInCommands(std::string_view script, std::size_t position)
{
    Brackets brackets;
    for (; position < script.size(); ++position) {
        const char c = script[position];
        if (StartsComment(c) && !brackets.Inside())
            position = EndOfComment(script, position);
        else if (c == ',' && !brackets.Inside())
            return position;
        else
            brackets.Pass(c);
    }
    return std::string_view::npos;
}

// The text without the blanks and line breaks at both ends, when that is one
// line; nullopt for a text of several lines or of none.
std::optional<std::string_view> SingleLine(std::string_view script)
{
    const std::size_t first = script.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = script.substr(first, script.find_last_not_of(" \t\r\n") + 1 - first);
    if (line.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    return line;
}

// In a text of one line a comment runs to the end of the text: a comma in it
// would have ended a command, and what follows it would be lost with the
// comment. The position of the first such comma in line, or npos.
std::size_t CommaInCommentOfLine(std::string_view line)
{
    Brackets brackets;
    for (std::size_t position = 0; position < line.size(); ++position) {
        const char c = line[position];
        if (StartsComment(c) && !brackets.Inside())
            return line.find(',', position);
        brackets.Pass(c);
    }
    return std::string_view::npos;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

std::optional<BracketFault> FirstBracketFault(std::string_view script)
{
    Brackets brackets;
    std::size_t opened = 0;
    for (std::size_t position = 0; position < script.size(); ++position) {
        const char c = script[position];
        if (brackets.Inside() && IsLineEnd(c))
            return BracketFault{BracketFault::Kind::Unclosed, opened};
        if (brackets.Inside() && c == '[')
            return BracketFault{BracketFault::Kind::InsideBrackets, position};
        if (StartsComment(c) && !brackets.Inside()) {
            position = EndOfComment(script, position) - 1;
            continue;
        }
        if (c == '[')
            opened = position;
        brackets.Pass(c);
    }
    if (brackets.Inside())
        return BracketFault{BracketFault::Kind::Unclosed, opened};
    return std::nullopt;
}

std::string FormatScript(std::string_view script)
{
    std::string formatted;
    formatted.reserve(script.size() + script.size() / 8);
    Brackets brackets;
    for (const char c : script) {
        if (c == ',' && !brackets.Inside()) {
            formatted += "\r\n";
            continue;
        }
        brackets.Pass(c);
        formatted += c;
    }
    return formatted;
}

std::string UnformatScript(std::string_view script)
{
    std::string result;
    result.reserve(script.size());
    Brackets brackets;
    // Whether the result ends with the comma of a line end, not one typed inside brackets.
    bool endsWithLineEnd = false;
    std::size_t position = 0;
    while (position < script.size()) {
        const char c = script[position];
        if (!HasOwnRule(c)) {
            const std::size_t end = EndOfPlainRun(script, position + 1);
            result.append(script.substr(position, end - position));
            endsWithLineEnd = false;
            position = end;
            continue;
        }
        if (c == '\r') {
            DropTrailingBlanks(result);
            if (result.empty() || result.back() != ',') {
                result += ',';
                endsWithLineEnd = true;
            }
            position = SkipLineBreakRun(script, position + 1);
            continue;
        }
        if (StartsComment(c) && !brackets.Inside()) {
            position = EndOfComment(script, position);
            continue;
        }
        ++position;
        // A comma inside brackets is text of the argument, which the one-line form keeps.
        if (c == '\t' || (c == ',' && !brackets.Inside()))
            continue;
        if (c == ' ' && result.empty())
            continue;
        brackets.Pass(c);
        result += c;
        endsWithLineEnd = false;
    }
    // The last line has no line end of its own; its blanks go as well.
    DropTrailingBlanks(result);
    if (!result.empty() && result.front() == ',')
        result.erase(0, 1);
    // A comma typed inside brackets is text, also at the end.
    if (endsWithLineEnd && !result.empty() && result.back() == ',')
        result.pop_back();
    return result;
}

std::optional<std::string> LinesOfOneLineScript(std::string_view script)
{
    const std::optional<std::string_view> line = SingleLine(script);
    if (!line || CommaInCommentOfLine(*line) != std::string_view::npos || FirstBracketFault(*line))
        return std::nullopt;
    std::string lines;
    std::size_t start = 0;
    for (std::size_t comma; (comma = NextCommaInCommands(*line, start)) != std::string_view::npos; start = comma + 1) {
        lines.append(line->substr(start, comma - start));
        lines += "\r\n";
    }
    if (start == 0)
        return std::nullopt;
    lines.append(line->substr(start));
    return lines;
}

std::size_t FirstCommaInCommands(std::string_view script)
{
    if (const std::optional<std::string_view> line = SingleLine(script)) {
        const std::size_t inComment = CommaInCommentOfLine(*line);
        if (inComment != std::string_view::npos)
            return static_cast<std::size_t>(line->data() - script.data()) + inComment;
    }
    return NextCommaInCommands(script, 0);
}

} // namespace document
