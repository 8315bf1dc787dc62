#include "script_forms.h"

namespace document {

namespace {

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

} // namespace

std::string FormatScript(std::string_view script)
{
    std::string formatted;
    formatted.reserve(script.size() + script.size() / 8);
    for (const char c : script) {
        if (c == ',')
            formatted += "\r\n";
        else
            formatted += c;
    }
    return formatted;
}

std::string UnformatScript(std::string_view script)
{
    std::string result;
    result.reserve(script.size());
    bool inBrackets = false;
    std::size_t position = 0;
    while (position < script.size()) {
        const char c = script[position];
        if (c == '\r') {
            DropTrailingBlanks(result);
            if (result.empty() || result.back() != ',')
                result += ',';
            position = SkipLineBreakRun(script, position + 1);
            continue;
        }
        if ((c == '*' || c == '\'') && !inBrackets) {
            position = EndOfComment(script, position);
            continue;
        }
        ++position;
        if (c == ',' || c == '\t')
            continue;
        if (c == ' ' && result.empty())
            continue;
        if (c == '[')
            inBrackets = true;
        else if (c == ']')
            inBrackets = false;
        result += c;
    }
    // The last line has no line end of its own; its blanks go as well.
    DropTrailingBlanks(result);
    if (!result.empty() && result.front() == ',')
        result.erase(0, 1);
    if (!result.empty() && result.back() == ',')
        result.pop_back();
    return result;
}

} // namespace document
