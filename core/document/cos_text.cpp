#include "cos_text.h"

#include "cob.h"

#include <algorithm>
#include <cctype>

namespace document {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

void AddLine(std::string& text, std::string_view line)
{
    text += line;
    text += kLineBreak;
}

std::string_view TrimSpaces(std::string_view line)
{
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line;
}

std::string_view TrimBlanks(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

bool HasMarker(std::string_view line, std::string_view marker)
{
    if (line.size() < marker.size())
        return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != marker[i])
            return false;
    }
    return true;
}

// A line that is the command alone, in any case and between any blanks.
bool IsCommand(std::string_view line, std::string_view command)
{
    const std::string_view trimmed = TrimBlanks(line);
    return trimmed.size() == command.size() && HasMarker(trimmed, command);
}

// A line that holds no command: blank, or a comment (a heading among them).
bool HoldsNoCommand(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    return trimmed.empty() || trimmed.front() == '*' || trimmed.front() == '\'';
}

// The next line and the position after its end (CR LF, CR or LF).
std::string_view NextLine(std::string_view text, std::size_t& position)
{
    const std::size_t start = position;
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        position = text.size();
        return text.substr(start);
    }
    position = end + 1;
    if (text[end] == '\r' && position < text.size() && text[position] == '\n')
        ++position;
    return text.substr(start, end - start);
}

// A script's lines are its text cut at every CR LF; a CR LF at the very end
// gives no empty line after it.
std::vector<std::string_view> LinesOf(std::string_view script)
{
    std::vector<std::string_view> lines;
    std::size_t position = 0;
    while (position < script.size()) {
        const std::size_t end = script.find(kLineBreak, position);
        if (end == std::string_view::npos) {
            lines.push_back(script.substr(position));
            break;
        }
        lines.push_back(script.substr(position, end - position));
        position = end + kLineBreak.size();
    }
    return lines;
}

// Where the line "endm" that closes the lines stands: the last one, with
// nothing but blank and comment lines after it; lines.size() when there is none.
std::size_t ClosingEndm(const std::vector<std::string_view>& lines, std::size_t end)
{
    while (end > 0 && HoldsNoCommand(lines[end - 1]))
        --end;
    return end > 0 && IsCommand(lines[end - 1], "endm") ? end - 1 : lines.size();
}

// The lines of a script or a section up to its closing "endm", without it; a
// second "endm" just before it, which this program's export once wrote after
// every script's own, goes as well. Lines after it hold no command and go too.
std::vector<std::string_view> WithoutClosingEndm(std::vector<std::string_view> lines)
{
    const std::size_t closing = ClosingEndm(lines, lines.size());
    if (closing == lines.size())
        return lines;
    const std::size_t doubled = ClosingEndm(lines, closing);
    lines.resize(doubled < closing ? doubled : closing);
    return lines;
}

// The lines without the script's own "inst": its first command, however
// many comment and blank lines stand above it.
std::vector<std::string_view> WithoutOwnInst(std::vector<std::string_view> lines)
{
    const auto first = std::find_if_not(lines.begin(), lines.end(), HoldsNoCommand);
    if (first != lines.end() && IsCommand(*first, "inst"))
        lines.erase(first);
    return lines;
}

// The commands of an install or remover script: without its "inst" and its "endm".
std::vector<std::string_view> CommandsOf(std::string_view script)
{
    return WithoutOwnInst(WithoutClosingEndm(LinesOf(script)));
}

void AddLines(std::string& text, const std::vector<std::string_view>& lines)
{
    for (const std::string_view line : lines)
        AddLine(text, line);
}

void AddSection(std::string& text, std::string_view heading, std::string_view marker,
                const std::vector<std::string_view>& lines)
{
    AddLine(text, heading);
    if (!marker.empty())
        AddLine(text, marker);
    AddLines(text, lines);
    AddLine(text, "endm");
    AddLine(text, "");
}

// A section's collected lines (each ending in CR LF) up to its closing "endm";
// the blank lines and headings at its end belong to no script.
std::string SectionBody(std::string_view collected, bool holdsOwnInst)
{
    std::vector<std::string_view> lines = LinesOf(collected);
    while (!lines.empty() && HoldsNoCommand(lines.back()))
        lines.pop_back();
    lines = WithoutClosingEndm(std::move(lines));
    if (holdsOwnInst)
        lines = WithoutOwnInst(std::move(lines));
    std::string body;
    AddLines(body, lines);
    return body;
}

} // namespace

std::string BuildCOSText(const COB& document)
{
    std::string text;
    AddLine(text, "********** Agent: " + document.sCOBName().value_or("") + " **********");
    AddLine(text, "*** Description: " + document.sCOBDescription().value_or(""));
    AddLine(text, "");
    const std::int16_t installScripts = document.nNumberOfInstallScripts().value_or(0);
    for (std::int16_t i = 0; i < installScripts; ++i) {
        const std::string script = document.aInstallScripts(i).value_or("");
        // A Creatures 2 agent always has its one install script, often empty.
        if (document.COBType() == 1 || !script.empty())
            AddSection(text, "*** Installation Script ***", "iscr", CommandsOf(script));
    }
    const std::string remover = document.sRemoverScript().value_or("");
    if (!remover.empty())
        AddSection(text, "*** Removal Script ***", "rscr", CommandsOf(remover));
    const std::int16_t objectScripts = document.nNumberOfObjectScripts().value_or(0);
    for (std::int16_t i = 0; i < objectScripts; ++i)
        AddSection(text, "*** Event Script ***", "",
                   WithoutClosingEndm(LinesOf(document.aObjectScripts(i).value_or(""))));
    return text;
}

COSSections ParseCOSText(std::string_view text)
{
    enum class Section { None, Install, Remover, Event };
    std::vector<std::string> installs;
    std::vector<std::string> removers;
    std::vector<std::string> events;
    Section open = Section::None;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::string_view line = TrimSpaces(NextLine(text, position));
        if (HasMarker(line, "iscr")) {
            installs.emplace_back();
            open = Section::Install;
        } else if (HasMarker(line, "rscr")) {
            removers.emplace_back();
            open = Section::Remover;
        } else if (HasMarker(line, "scrp")) {
            events.emplace_back();
            AddLine(events.back(), line);
            open = Section::Event;
        } else if (open == Section::Install) {
            AddLine(installs.back(), line);
        } else if (open == Section::Remover) {
            AddLine(removers.back(), line);
        } else if (open == Section::Event) {
            AddLine(events.back(), line);
        }
    }
    COSSections sections;
    for (const std::string& install : installs)
        sections.InstallCommands.push_back(SectionBody(install, true));
    for (const std::string& remover : removers)
        sections.RemoverCommands.push_back(SectionBody(remover, true));
    for (const std::string& event : events)
        sections.EventScripts.push_back(SectionBody(event, false) + "endm");
    return sections;
}

void AddCOSCommands(std::string& script, std::string_view commands)
{
    if (script.empty()) {
        script = "inst\r\n" + std::string(commands) + "endm";
        return;
    }
    const std::vector<std::string_view> lines = LinesOf(script);
    const std::size_t closing = ClosingEndm(lines, lines.size());
    if (closing < lines.size()) {
        const std::size_t at = static_cast<std::size_t>(lines[closing].data() - script.data());
        script.insert(at, commands);
        return;
    }
    if (!script.ends_with('\n') && !script.ends_with('\r'))
        script += kLineBreak;
    script += commands;
    script += "endm";
}

} // namespace document
