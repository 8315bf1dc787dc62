// Switching a document between the games.
#include "cob.h"

#include <string_view>
#include <utility>

namespace document {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

bool IsBlankOrLineBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanksAndLineBreaks(std::string_view text)
{
    while (!text.empty() && IsBlankOrLineBreak(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrLineBreak(text.back()))
        text.remove_suffix(1);
    return text;
}

// The part of a script that holds commands: from the first character that is
// not a blank, a line break or part of a comment, to just past the last one.
// Comments are found as UnformatScript finds them ("*" or "'" outside square
// brackets, to the line end). Empty when the script holds no command.
std::pair<std::size_t, std::size_t> CommandSpan(std::string_view script)
{
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    bool inBrackets = false;
    for (std::size_t i = 0; i < script.size();) {
        const char c = script[i];
        if (!inBrackets && (c == '*' || c == '\'')) {
            i = script.find_first_of("\r\n", i);
            if (i == std::string_view::npos)
                break;
            continue;
        }
        if (c == '[')
            inBrackets = true;
        else if (c == ']')
            inBrackets = false;
        if (!IsBlankOrLineBreak(c)) {
            if (first == std::string_view::npos)
                first = i;
            last = i + 1;
        }
        ++i;
    }
    return first == std::string_view::npos ? std::pair<std::size_t, std::size_t>{0, 0}
                                           : std::pair<std::size_t, std::size_t>{first, last};
}

// The commands of one install script, without its "inst" and "endm" and
// without the blank lines and commas around them. Comment lines before
// "inst" or after "endm" are kept with the commands.
std::string InstallCommands(std::string_view script)
{
    const auto [first, last] = CommandSpan(script);
    std::string_view commands = script.substr(first, last - first);
    if (commands.starts_with("inst"))
        commands.remove_prefix(4);
    if (commands.ends_with("endm"))
        commands.remove_suffix(4);
    commands = TrimBlanksAndLineBreaks(commands);
    if (commands.starts_with(','))
        commands.remove_prefix(1);
    if (commands.ends_with(','))
        commands.remove_suffix(1);
    std::string piece(script.substr(0, first));
    piece += TrimBlanksAndLineBreaks(commands);
    piece += script.substr(last);
    return std::string(TrimBlanksAndLineBreaks(piece));
}

// Several Creatures 1 install scripts become the one install script of an
// agent: "inst", the commands of each script in order, then one "endm", each
// on lines of their own so that the one-line form separates them.
std::string MergeInstallScripts(const std::vector<std::string>& scripts)
{
    if (scripts.empty())
        return {};
    if (scripts.size() == 1)
        return scripts.front();
    std::string merged = "inst";
    merged += kLineBreak;
    for (const std::string& script : scripts) {
        const std::string commands = InstallCommands(script);
        if (commands.empty())
            continue;
        merged += commands;
        merged += kLineBreak;
    }
    merged += "endm";
    return merged;
}

// A copy of a picture at another depth; an empty picture stays empty. When
// the conversion cannot be done the copy keeps its depth, and the writers
// then refuse the picture rather than store it wrongly.
media::Bitmap ConvertedPicture(const media::Bitmap& picture, int imageType)
{
    media::Bitmap converted = picture;
    if (converted.Width() > 0 && converted.Height() > 0)
        converted.ConvertToImageType(imageType);
    return converted;
}

} // namespace

void COB::SetCOBType(std::int32_t vNewValue)
{
    if (vNewValue == record_.COBType)
        return;
    // Only a switch between the two games converts; any other value is stored as it is.
    if (record_.COBType == 1 && vNewValue == 2)
        ConvertToC2();
    else if (record_.COBType == 2 && vNewValue == 1)
        ConvertToC1();
    record_.COBType = vNewValue;
}

void COB::ConvertToC2()
{
    ResetC2Data();
    Agent& agent = record_.Agents[static_cast<std::size_t>(AddAgent())];
    const C1Data& c1 = record_.C1;
    agent.Name = c1.sCOBName;
    agent.Description = c1.sCOBName;
    agent.InjectionAmount = c1.nQuantityAvailable == 255 ? std::int16_t(-1) : c1.nQuantityAvailable;
    agent.InstallScript = MergeInstallScripts(c1.InstallScripts);
    agent.EventScripts = c1.ObjectScripts;
    agent.Picture = ConvertedPicture(c1.Picture, media::kImageType565);
    ResetC1Data();
    record_.SelectedAgent = 0;
}

void COB::ConvertToC1()
{
    ResetC1Data();
    const Agent* agent = Selected();
    if (agent == nullptr) {
        ResetC2Data();
        return;
    }
    C1Data& c1 = record_.C1;
    c1.sCOBName = agent->Name;
    const std::int16_t amount = agent->InjectionAmount;
    c1.nQuantityAvailable = amount == -1 || amount >= 256 ? std::int16_t(255) : amount;
    c1.InstallScripts = {agent->InstallScript};
    c1.ObjectScripts = agent->EventScripts;
    SetCreatures1Picture(ConvertedPicture(agent->Picture, media::kImageTypeIndexed8));
    ResetC2Data();
}

} // namespace document
