/*
 * Parses the floor table out of a Markdown text into FloorRows, then answers questions about those
 * rows. ReadFloorTable skips lines until the heading matches and reads rows until a blank line. It
 * splits each row's columns on runs of two or more spaces and turns a row that lists several
 * folders into one FloorRow per folder. RowOf picks the deepest folder that holds a path.
 * WhyRefused, IsPlainFile, PlainPart and PlaceForQt work on the rows it returns and build the
 * messages the checks report.
 */
#include "floor_table.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace layering {
namespace {

// Strips every trailing slash, so "core/" and "core//" both become "core". A string of only
// slashes becomes empty.
std::string WithoutClosingSlash(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::vector<std::string> SplitOn(const std::string& text, const std::regex& separator)
{
    std::vector<std::string> parts;
    // Submatch -1 yields the text between separators. Empty pieces from leading, trailing or
    // repeated separators are dropped, so "a, , b" split on ",\s*" gives a and b.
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
    // Both of these leave uses empty and usesPlatform true, so WhyRefused lets the row reach only
    // itself and platform/.
    if (uses == "-" || uses == "none of ours")
        return;
    // Any other text is a comma list: "core/, utility/" gives uses {"core", "utility"}.
    for (const std::string& folder : SplitOn(uses, std::regex(",\\s*")))
        row.uses.push_back(WithoutClosingSlash(folder));
}

// The "plain C++" column: "yes", "no", or "but" and the folders of the row
// that may use Qt.
bool ReadPlain(const std::string& plain, FloorRow& row)
{
    // Any other text returns false, and the caller records the whole line as an error.
    if (plain == "yes" || plain == "no") {
        row.plain = plain == "yes";
        return true;
    }
    if (!plain.starts_with("but "))
        return false;
    row.plain = true;
    // substr(4) drops "but ". Each folder is prefixed with the row's own folder, so row platform
    // with "but qt/, wine_link/" gets notPlain {"platform/qt", "platform/wine_link"}. A "but"
    // followed by nothing reads as a failure.
    for (const std::string& folder : SplitOn(plain.substr(4), std::regex(",\\s*")))
        row.notPlain.push_back(row.folder + "/" + WithoutClosingSlash(folder));
    return !row.notPlain.empty();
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
    // Columns are split on two or more spaces so that a column may hold single spaces, as "nothing
    // at all" does.
    const std::regex columns("\\s{2,}");
    while (std::getline(lines, line)) {
        if (!inTable) {
            inTable = std::regex_match(line, heading);
            continue;
        }
        // A blank or whitespace-only line ends the table; nothing after it is read.
        if (line.find_first_not_of(" \t") == std::string::npos)
            break;
        std::smatch match;
        if (!std::regex_match(line, match, row))
            continue; // the "holds" column carried on to the next line
        const std::vector<std::string> fields = SplitOn(match[3].str(), columns);
        // With fewer than three columns the line is an error. The first column is taken as the
        // plain C++ column and the last as the uses column, whatever lies between.
        if (fields.size() < 3) {
            table.errors.push_back(line);
            continue;
        }
        FloorRow read;
        read.floor = std::stoi(match[1].str());
        ReadUses(fields.back(), read);
        // Each listed folder gets a copy with the same floor and uses. notPlain is cleared for
        // each folder because ReadPlain appends paths built from the current folder. The plain
        // column is the same for every folder of the line, so a bad one fails on the first folder
        // and none of the line's rows is kept.
        for (const std::string& folder : SplitOn(match[2].str(), std::regex(",\\s*"))) {
            read.folder = WithoutClosingSlash(folder);
            read.notPlain.clear();
            if (!ReadPlain(fields.front(), read)) {
                table.errors.push_back(line);
                break;
            }
            table.rows.push_back(read);
        }
    }
    return table;
}

const FloorRow* RowOf(const FloorTable& table, const std::string& relativePath)
{
    // The prefix test uses folder + "/", so core does not hold corefoo/x.h. The longest matching
    // folder wins, so core/package/x.h goes to core/package rather than core. On a tie the first
    // row is kept, and with no match the result is nullptr.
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
    // The same boundary rule applies: used "core" names core and core/media but not coreutils.
    for (const std::string& used : row.uses)
        if (folder == used || folder.rfind(used + "/", 0) == 0)
            return true;
    return false;
}

std::string Floor(const FloorRow& row)
{
    return row.folder + "/ (floor " + std::to_string(row.floor) + ")";
}

std::optional<std::string> WhyRefused(const FloorRow& from, const FloorRow& to)
{
    // A row may always use itself, and an "everything" row may use anything.
    if (&from == &to || from.usesEverything)
        return std::nullopt;
    // platform/ is open to every row unless that row says "nothing at all", whatever its uses list
    // holds.
    if (to.folder == "platform")
        return from.usesPlatform ? std::nullopt
                                 : std::optional<std::string>(Floor(from) + " uses nothing at all; hand in what it "
                                                              "needs from above, or move the part that needs it up");
    if (RowNames(from, to.folder))
        return std::nullopt;
    // Moving a test double down would ship it: the shipped code needs a way to be handed one.
    if (to.usesEverything)
        return Floor(to) + " is test code, which shipped code never uses; keep the double in tests/support and give "
            + from.folder + "/ a seam: a handler it is handed, as platform::SetMessageBoxHandler is";
    return Floor(to) + " is not among the folders " + Floor(from) + " uses; move the shared part down into a folder "
        + from.folder + "/ uses, or hand it in from above";
}

std::string PlainPart(const FloorRow& row)
{
    std::string part = row.folder + "/";
    // For notPlain {"utility/qt"} this gives "utility/ outside utility/qt/". A second entry is
    // joined with " and ".
    for (size_t i = 0; i < row.notPlain.size(); ++i)
        part += (i == 0 ? " outside " : " and ") + row.notPlain[i] + "/";
    return part;
}

std::string PlaceForQt(const FloorRow& row)
{
    // Only the first folder that may use Qt is suggested.
    if (!row.notPlain.empty())
        return row.notPlain.front() + "/";
    return "a folder whose row says it is not plain C++, such as core/ui_common/ or the window's folder";
}

bool IsPlainFile(const FloorTable& table, const std::string& relativePath)
{
    const FloorRow* row = RowOf(table, relativePath);
    // A file in no row, or in a row whose column says "no", counts as not plain.
    if (row == nullptr || !row->plain)
        return false;
    // The test on folder + "/" keeps platform/qtish/x.cpp plain while platform/qt/x.cpp is not.
    return std::none_of(row->notPlain.begin(), row->notPlain.end(), [&](const std::string& folder) {
        return relativePath.starts_with(folder + "/");
    });
}

} // namespace layering
