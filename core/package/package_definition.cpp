/*
 * Reads and writes ".pkd" text: a [Package] section of key=value lines and a [Files] section of
 * numbered File lines. Parsing splits the text into lines, trims spaces, and hands each line to
 * the handler of the current section; a line no handler takes may instead open a new section. File
 * lines are gathered with their numbers, sorted by number, and compared with the FileCount line
 * only to describe a disagreement. Writing first refuses any value holding a line break, since
 * that would split it across lines, then writes the text atomically.
 */
#include "package_definition.h"

#include "packaged_name.h"
#include "platform/file_io.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace package {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Only spaces are trimmed; tabs stay part of the text.
std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Only ASCII letters change; Windows-1252 bytes above 127 stay as they are.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A leading '+' is removed by hand because from_chars does not accept it. Examples: "+5" gives 5;
// "5x" and a value beyond long long give nothing; with allowSign false, "-5" gives nothing.
std::optional<long long> WholeNumber(std::string_view text, bool allowSign)
{
    if (text.empty() || (!allowSign && (text.front() == '-' || text.front() == '+')))
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Examples: "TRUE" gives true, "0" gives false, "-3" gives true, "yes" gives nothing.
std::optional<bool> Boolean(std::string_view value)
{
    const std::string lower = Lower(value);
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    if (const auto number = WholeNumber(value, true))
        return *number != 0;
    return std::nullopt;
}

struct KeyValue {
    std::string key; // trimmed, lower case
    std::string_view value;
};

// The '=' must sit at least leastKeyLength characters in, so "File0=" (the '=' at 5) passes a
// least length of 5 while "File=" does not. The value keeps any later '='.
std::optional<KeyValue> SplitAtEquals(std::string_view line, std::size_t leastKeyLength)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || equals < leastKeyLength)
        return std::nullopt;
    return KeyValue{Lower(TrimSpaces(line.substr(0, equals))), TrimSpaces(line.substr(equals + 1))};
}

// What the lines say, before it is put together: the FileCount line as it
// stands, and every File line with its number, in the file's order.
struct DefinitionLines {
    PackageDefinition definition;
    std::optional<std::string> statedCount;
    std::vector<std::pair<long long, std::string>> files;
};

// False for an unknown key or a bad Boolean, which lets TakeLine try the line as a section header.
bool TakePackageLine(std::string_view line, DefinitionLines& read)
{
    const auto pair = SplitAtEquals(line, 1);
    if (!pair)
        return false;
    const auto& [key, value] = *pair;
    PackageDefinition& definition = read.definition;
    if (key == "packagefilename") {
        definition.PackageFilename.assign(value);
    } else if (key == "title") {
        definition.Title.assign(value);
    } else if (key == "compressfiles" || key == "creatures2") {
        const auto flag = Boolean(value);
        if (!flag)
            return false;
        (key == "compressfiles" ? definition.CompressFiles : definition.Creatures2) = *flag;
    } else if (key == "filecount") {
        // Kept as text so that CountProblem can quote a FileCount that is no number.
        read.statedCount.emplace(value);
    } else {
        return false;
    }
    return true;
}

bool TakeFileLine(std::string_view line, DefinitionLines& read)
{
    const auto pair = SplitAtEquals(line, 5);
    if (!pair || pair->key.rfind("file", 0) != 0)
        return false;
    // The key is lower case, so "FILE12" gives 12; "file-1", "file+1" and "filex" are refused.
    const auto index = WholeNumber(std::string_view(pair->key).substr(4), false);
    if (!index)
        return false;
    // Duplicate numbers are all kept; CountProblem reports them.
    read.files.emplace_back(*index, std::string(pair->value));
    return true;
}

void TakeLine(std::string_view line, std::string& section, DefinitionLines& read)
{
    line = TrimSpaces(line);
    bool taken = false;
    if (section == "package")
        taken = TakePackageLine(line, read);
    else if (section == "files")
        taken = TakeFileLine(line, read);
    // A line opens a section only when the current section did not take it. Names are lower-cased
    // and trimmed, so "[ Files ]" selects "files"; lines before any header, or in an unknown
    // section, are dropped.
    if (!taken && line.size() >= 2 && line.front() == '[' && line.back() == ']')
        section = Lower(TrimSpaces(line.substr(1, line.size() - 2)));
}

std::string Files(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// Where the FileCount and the File lines disagree, in words; empty when they
// make the list the writer would have written.
std::string CountProblem(const DefinitionLines& read)
{
    const std::size_t listed = read.files.size();
    if (!read.statedCount)
        return listed == 0 ? std::string() : "it gives no FileCount, but lists " + Files(listed);
    const auto count = WholeNumber(*read.statedCount, false);
    if (!count)
        return "its FileCount \"" + *read.statedCount + "\" is no number of files, and it lists " + Files(listed);
    // Example: FileCount=2 with File0 and File2 passes this count, but the loop below finds 2
    // where 1 belongs; File0 listed twice fails the same way.
    if (static_cast<std::size_t>(*count) != listed)
        return "its FileCount is " + std::to_string(*count) + ", but it lists " + Files(listed);
    for (std::size_t i = 0; i < listed; ++i) {
        // Relies on the list being sorted by number already.
        if (read.files[i].first != static_cast<long long>(i))
            return "its File lines are not numbered 0 to " + std::to_string(listed - 1) + ", one each";
    }
    return {};
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

PackageDefinition NewPackageDefinition()
{
    PackageDefinition definition;
    definition.CompressFiles = true;
    return definition;
}

std::string PackageDefinitionText(const PackageDefinition& definition)
{
    // Written as "True" and "False"; Boolean reads either in any case.
    auto boolean = [](bool value) { return value ? "True" : "False"; };
    std::string text = "[Package]";
    text += kLineEnd;
    // Left out when empty; reading it back gives an empty name either way.
    if (!definition.PackageFilename.empty())
        text += "PackageFilename=" + definition.PackageFilename + std::string(kLineEnd);
    text += "Title=" + definition.Title + std::string(kLineEnd);
    text += std::string("CompressFiles=") + boolean(definition.CompressFiles) + std::string(kLineEnd);
    text += std::string("Creatures2=") + boolean(definition.Creatures2) + std::string(kLineEnd);
    text += "FileCount=" + std::to_string(definition.Files.size()) + std::string(kLineEnd);
    // The blank line is ignored when read: it has no '=' and no brackets.
    text += kLineEnd;
    text += "[Files]";
    text += kLineEnd;
    // Numbered from 0 in list order, the numbering CountProblem expects.
    for (std::size_t i = 0; i < definition.Files.size(); ++i)
        text += "File" + std::to_string(i) + "=" + definition.Files[i] + std::string(kLineEnd);
    return text;
}

PackageDefinition ParsePackageDefinition(std::string_view text, std::string* problem)
{
    DefinitionLines read;
    std::string section;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        TakeLine(text.substr(0, end), section, read);
        if (end == std::string_view::npos)
            break;
        // A CR directly followed by LF ends one line; "\n\r" ends two, with an empty line between
        // them.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    // Every File line is kept, in the order of its number, whatever the count says.
    std::stable_sort(read.files.begin(), read.files.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Worked out after sorting, because CountProblem checks the numbers in sorted order.
    if (problem != nullptr)
        *problem = CountProblem(read);
    for (auto& file : read.files)
        read.definition.Files.push_back(std::move(file.second));
    return std::move(read.definition);
}

std::string PackageDefinitionProblem(const PackageDefinition& definition)
{
    // Only the first problem found is told.
    if (HoldsLineBreak(definition.Title))
        return "the title holds a line break";
    if (HoldsLineBreak(definition.PackageFilename))
        return "the package file name holds a line break";
    for (const auto& file : definition.Files) {
        if (HoldsLineBreak(file))
            return "a file path holds a line break";
    }
    return {};
}

std::string ListedFileProblem(std::string_view path)
{
    const std::string name = PackagedName(path);
    const char* where = nullptr;
    // Only a space at either end matters, because reading trims spaces from each line's ends.
    if (!name.empty() && name.front() == ' ')
        where = "begins";
    else if (!name.empty() && name.back() == ' ')
        where = "ends";
    if (where == nullptr)
        return {};
    return std::string("its name ") + where +
           " with a space. A package definition's lines are read without the spaces at their ends, so a "
           "definition could name another file than this one";
}

bool WritePackageDefinition(const std::string& path, const PackageDefinition& definition, std::string* error)
{
    // Refused before anything touches the disk, so the old ".pkd" file stays.
    if (auto problem = PackageDefinitionProblem(definition); !problem.empty()) {
        if (error != nullptr)
            *error = std::move(problem);
        return false;
    }
    return platform::WriteFileAtomically(path, PackageDefinitionText(definition), error,
                                         platform::AtSymbolicLink::WriteThrough);
}

bool ReadPackageDefinition(const std::string& path, PackageDefinition& definition, std::string* problem)
{
    std::string text;
    // On a failed read the definition is left as it was.
    if (!platform::ReadWholeFile(path, text))
        return false;
    // Replaced whole by the parse, which starts from a default definition, so Modified ends up
    // false.
    definition = ParsePackageDefinition(text, problem);
    return true;
}

void RemoveDefinitionFile(PackageDefinition& definition, int index)
{
    // An index out of range is ignored.
    if (index < 0 || index >= definition.FileCount())
        return;
    definition.Files.erase(definition.Files.begin() + index);
}

} // namespace package
