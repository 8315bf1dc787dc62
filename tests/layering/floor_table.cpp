#include "floor_table.h"

#include <regex>
#include <sstream>

namespace layering {
namespace {

std::string WithoutClosingSlash(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::vector<std::string> SplitOn(const std::string& text, const std::regex& separator)
{
    std::vector<std::string> parts;
    for (std::sregex_token_iterator it(text.begin(), text.end(), separator, -1), end; it != end; ++it)
        if (!it->str().empty())
            parts.push_back(it->str());
    return parts;
}

// The "uses" column: "none of ours", "-", "nothing at all", "everything" or a
// list of folders.
void ReadUses(const std::string& uses, FloorRow& row)
{
    if (uses == "everything") {
        row.usesEverything = true;
        return;
    }
    if (uses == "nothing at all") {
        row.usesPlatform = false;
        return;
    }
    if (uses == "-" || uses == "none of ours")
        return;
    for (const std::string& folder : SplitOn(uses, std::regex(",\\s*")))
        row.uses.push_back(WithoutClosingSlash(folder));
}

} // namespace

FloorTable ReadFloorTable(const std::string& markdown)
{
    FloorTable table;
    std::istringstream lines(markdown);
    std::string line;
    bool inTable = false;
    const std::regex heading("^\\s+floor\\s+folder\\s.*");
    // floor, folders (each ending in "/"), then the columns, two spaces or more apart
    const std::regex row("^\\s+([0-9]+)\\s+((?:\\S+/,\\s*)*\\S+/)\\s+(\\S.*)$");
    const std::regex columns("\\s{2,}");
    while (std::getline(lines, line)) {
        if (!inTable) {
            inTable = std::regex_match(line, heading);
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos)
            break;
        std::smatch match;
        if (!std::regex_match(line, match, row))
            continue; // the "holds" column carried on to the next line
        const std::vector<std::string> fields = SplitOn(match[3].str(), columns);
        if (fields.size() < 2) {
            table.errors.push_back(line);
            continue;
        }
        FloorRow read;
        read.floor = std::stoi(match[1].str());
        ReadUses(fields.back(), read);
        for (const std::string& folder : SplitOn(match[2].str(), std::regex(",\\s*"))) {
            read.folder = WithoutClosingSlash(folder);
            table.rows.push_back(read);
        }
    }
    return table;
}

const FloorRow* RowOf(const FloorTable& table, const std::string& relativePath)
{
    const FloorRow* deepest = nullptr;
    for (const FloorRow& row : table.rows) {
        const bool inside = relativePath.rfind(row.folder + "/", 0) == 0;
        if (inside && (deepest == nullptr || row.folder.size() > deepest->folder.size()))
            deepest = &row;
    }
    return deepest;
}

bool RowNames(const FloorRow& row, const std::string& folder)
{
    for (const std::string& used : row.uses)
        if (folder == used || folder.rfind(used + "/", 0) == 0)
            return true;
    return false;
}

} // namespace layering
