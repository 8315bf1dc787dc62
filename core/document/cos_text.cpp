#include "cos_text.h"

#include "cob.h"

#include <cctype>

namespace document {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

void AddLine(std::string& text, std::string_view line)
{
    text += line;
    text += kLineBreak;
}

// A script's lines are its text cut at every CR LF; a CR LF at the very end
// gives no empty line after it.
void AddScriptLines(std::string& text, std::string_view script)
{
    text += script;
    if (!script.empty() && !script.ends_with(kLineBreak))
        text += kLineBreak;
}

void AddScriptSection(std::string& text, std::string_view heading, std::string_view marker, std::string_view script)
{
    AddLine(text, heading);
    if (!marker.empty())
        AddLine(text, marker);
    AddScriptLines(text, script);
    AddLine(text, "endm");
    AddLine(text, "");
}

std::string_view TrimSpaces(std::string_view line)
{
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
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

} // namespace

std::string BuildCOSText(const COB& document)
{
    std::string text;
    AddLine(text, "********** Agent: " + document.sCOBName().value_or("") + " **********");
    AddLine(text, "*** Description: " + document.sCOBDescription().value_or(""));
    AddLine(text, "");
    const std::int16_t installScripts = document.nNumberOfInstallScripts().value_or(0);
    if (installScripts > 0) {
        AddLine(text, "*** Installation Script ***");
        AddLine(text, "iscr");
        for (std::int16_t i = 0; i < installScripts; ++i) {
            AddScriptLines(text, document.aInstallScripts(i).value_or(""));
            AddLine(text, "endm");
        }
        AddLine(text, "");
    }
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
    COSSections sections;
    Section open = Section::None;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::string_view line = TrimSpaces(NextLine(text, position));
        if (HasMarker(line, "iscr")) {
            sections.InstallText.clear();
            open = Section::Install;
        } else if (HasMarker(line, "rscr")) {
            sections.RemoverText.clear();
            open = Section::Remover;
        } else if (HasMarker(line, "scrp")) {
            sections.EventTexts.emplace_back();
            AddLine(sections.EventTexts.back(), line);
            open = Section::Event;
        } else if (open == Section::Install) {
            AddLine(sections.InstallText, line);
        } else if (open == Section::Remover) {
            AddLine(sections.RemoverText, line);
        } else if (open == Section::Event) {
            AddLine(sections.EventTexts.back(), line);
        }
    }
    return sections;
}

} // namespace document
