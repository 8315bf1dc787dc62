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

// A line that opens a script: "inst", or the marker of its own section
// ("iscr" of an install script, "rscr" of a remover) that a Creatures 2
// script may begin with.
bool IsOpening(std::string_view line)
{
    return IsCommand(line, "inst") || IsCommand(line, "iscr") || IsCommand(line, "rscr");
}

// The lines without the line that opens the script, when that is its first
// command, however many comment and blank lines stand above it.
std::vector<std::string_view> WithoutOpening(std::vector<std::string_view> lines,
                                             bool (*isOpening)(std::string_view))
{
    const auto first = std::find_if_not(lines.begin(), lines.end(), HoldsNoCommand);
    if (first != lines.end() && isOpening(*first))
        lines.erase(first);
    return lines;
}

bool IsInst(std::string_view line)
{
    return IsCommand(line, "inst");
}

// The commands of a Creatures 1 install script: without its "inst" and its "endm".
std::vector<std::string_view> CommandsOf(std::string_view script)
{
    return WithoutOpening(WithoutClosingEndm(LinesOf(script)), IsInst);
}

void AddLines(std::string& text, const std::vector<std::string_view>& lines)
{
    for (const std::string_view line : lines)
        AddLine(text, line);
}

std::string Joined(const std::vector<std::string_view>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += kLineBreak;
        text += lines[i];
    }
    return text;
}

// Creatures 1: one section, its install scripts one after another, each closed
// by its "endm". A reader that takes the section for one script puts "inst"
// before it, so the first script goes without its own; each one after it
// starts with "inst", as the scripts it is made of do.
void AddCreatures1InstallSection(std::string& text, const COB& document, std::int16_t scripts)
{
    AddLine(text, "*** Installation Script ***");
    AddLine(text, "iscr");
    for (std::int16_t i = 0; i < scripts; ++i) {
        if (i > 0)
            AddLine(text, "inst");
        AddLines(text, CommandsOf(document.aInstallScripts(i).value_or("")));
        AddLine(text, "endm");
    }
    AddLine(text, "");
}

// A script as it stands (a Creatures 2 install script or remover with or
// without its own "inst" or its section's marker, an event script with its
// "scrp" line) up to its closing "endm", then one "endm".
void AddScriptSection(std::string& text, std::string_view heading, std::string_view marker,
                      std::string_view script)
{
    AddLine(text, heading);
    if (!marker.empty())
        AddLine(text, marker);
    AddLines(text, WithoutClosingEndm(LinesOf(script)));
    AddLine(text, "endm");
    AddLine(text, "");
}

bool TextHoldsNoCommand(std::string_view text)
{
    const std::vector<std::string_view> lines = LinesOf(text);
    return std::all_of(lines.begin(), lines.end(), HoldsNoCommand);
}

// Whether the lines of a part before its "endm" hold a command.
bool HoldsACommandBeforeItsEndm(const std::vector<std::string_view>& lines)
{
    return !std::all_of(lines.begin(), lines.end() - 1, HoldsNoCommand);
}

// The scripts of an install or remover section: each part of its collected
// lines closed by an "endm", as it stands; commands after the last "endm" are
// a last part, closed by one. A part after the first that holds nothing but
// its "endm" is the second "endm" that this program's export once wrote
// after every script's own. The blank lines and headings at the end of the
// section belong to no script.
std::vector<std::string> EndmClosedParts(std::string_view collected)
{
    std::vector<std::string_view> lines = LinesOf(collected);
    while (!lines.empty() && HoldsNoCommand(lines.back()))
        lines.pop_back();
    std::vector<std::string> parts;
    std::vector<std::string_view> part;
    for (const std::string_view line : lines) {
        part.push_back(line);
        if (!IsCommand(line, "endm"))
            continue;
        if (parts.empty() || HoldsACommandBeforeItsEndm(part))
            parts.push_back(Joined(part));
        part.clear();
    }
    if (!part.empty()) {
        part.push_back("endm");
        parts.push_back(Joined(part));
    }
    return parts;
}

// An event section's collected lines (each ending in CR LF) up to its closing
// "endm", without it; the blank lines and headings at its end belong to no script.
std::string EventBody(std::string_view collected)
{
    std::vector<std::string_view> lines = LinesOf(collected);
    while (!lines.empty() && HoldsNoCommand(lines.back()))
        lines.pop_back();
    std::string body;
    AddLines(body, WithoutClosingEndm(std::move(lines)));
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
    if (document.COBType() == 1 && installScripts > 0)
        AddCreatures1InstallSection(text, document, installScripts);
    // A Creatures 2 agent always has its one install script, often empty.
    const std::string install = document.COBType() == 2 ? document.sInjectionScript().value_or("") : "";
    if (!install.empty())
        AddScriptSection(text, "*** Installation Script ***", "iscr", install);
    const std::string remover = document.sRemoverScript().value_or("");
    if (!remover.empty())
        AddScriptSection(text, "*** Removal Script ***", "rscr", remover);
    const std::int16_t objectScripts = document.nNumberOfObjectScripts().value_or(0);
    for (std::int16_t i = 0; i < objectScripts; ++i)
        AddScriptSection(text, "*** Event Script ***", "", document.aObjectScripts(i).value_or(""));
    return text;
}

COSSections ParseCOSText(std::string_view text)
{
    enum class Section { None, Install, Remover, Event };
    std::string install;
    std::string remover;
    std::vector<std::string> events;
    Section open = Section::None;
    // A marker before the first command of a section of its own kind is that
    // command: the first line of a script that begins with it, as a
    // Creatures 2 remover may with "rscr".
    const auto opensSection = [&open](std::string_view line, std::string_view marker, Section section,
                                      const std::string& collected) {
        return HasMarker(line, marker) && !(open == section && TextHoldsNoCommand(collected));
    };
    std::size_t position = 0;
    while (position < text.size()) {
        const std::string_view line = TrimSpaces(NextLine(text, position));
        if (opensSection(line, "iscr", Section::Install, install)) {
            install.clear();
            open = Section::Install;
        } else if (opensSection(line, "rscr", Section::Remover, remover)) {
            remover.clear();
            open = Section::Remover;
        } else if (HasMarker(line, "scrp")) {
            events.emplace_back();
            AddLine(events.back(), line);
            open = Section::Event;
        } else if (open == Section::Install) {
            AddLine(install, line);
        } else if (open == Section::Remover) {
            AddLine(remover, line);
        } else if (open == Section::Event) {
            AddLine(events.back(), line);
        }
    }
    COSSections sections;
    sections.InstallScripts = EndmClosedParts(install);
    sections.RemoverScripts = EndmClosedParts(remover);
    for (const std::string& event : events)
        sections.EventScripts.push_back(EventBody(event) + "endm");
    return sections;
}

std::string Creatures1InstallScript(std::string_view part)
{
    return "inst\r\n" + Joined(WithoutOpening(LinesOf(part), IsInst));
}

void AddCOSScript(std::string& script, const std::vector<std::string>& parts)
{
    if (parts.empty())
        return;
    std::vector<std::string_view> partViews(parts.begin(), parts.end());
    const std::string section = Joined(partViews);
    if (script.empty()) {
        script = section;
        return;
    }
    std::string commands;
    AddLines(commands, WithoutOpening(WithoutClosingEndm(LinesOf(section)), IsOpening));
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
