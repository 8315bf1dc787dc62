/*
 * Sends file dialog requests through one installed handler and adjusts the results. It also reads
 * filter strings of "description|patterns" pairs. ShowFileDialog calls the handler, or returns a
 * default-constructed result when no handler is installed. For an accepted Save, it appends the
 * extension that ExtensionToAdd picks from the chosen filter or from the request's default. The
 * handler lives in one function-local static, shared by every caller and swapped by
 * SetFileDialogHandler.
 */
#include "file_dialog.h"

#include <utility>

namespace platform {

namespace {

FileDialogHandler& InstalledHandler()
{
    static FileDialogHandler handler;
    return handler;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        // When no separator is found, end is npos and substr takes the rest. Each separator yields
        // a part, so "a||b" gives "a", "", "b", and a trailing separator gives a last empty part.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string Joined(const std::vector<std::string>& parts, char separator)
{
    std::string text;
    for (const auto& part : parts) {
        // An empty first part adds no separator, so Joined of "" and "b" is "b".
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

bool NamesItsPatterns(const FileFilter& filter)
{
    for (const auto& pattern : filter.patterns) {
        // A plain substring test: "Text Files (*.txt)" names "*.txt".
        if (filter.description.find(pattern) == std::string::npos)
            return false;
    }
    // A filter with no patterns does not count as naming them.
    return !filter.patterns.empty();
}

// A typed name keeps its own extension, as the platform's save dialog does.
void AddDefaultExtension(FileDialogResult& result, const FileDialogRequest& request)
{
    if (request.kind != FileDialogKind::Save)
        return;
    const std::string extension = ExtensionToAdd(request, result.filterIndex);
    for (auto& path : result.paths)
        path = WithDefaultExtension(path, extension);
}

// "cob.gz" of "*.cob.gz"; nothing for a pattern that matches more than one ending.
std::string ExtensionOfPattern(const std::string& pattern)
{
    // The pattern needs "*." and at least one more character.
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0)
        return {};
    const std::string extension = pattern.substr(2);
    // A wildcard left in the ending, as in "*.s*", means no single extension.
    if (extension.find_first_of("*?") != std::string::npos)
        return {};
    return extension;
}

} // namespace

FileDialogResult ShowFileDialog(const FileDialogRequest& request)
{
    const auto& handler = InstalledHandler();
    FileDialogResult result = handler ? handler(request) : FileDialogResult{};
    if (result.accepted)
        AddDefaultExtension(result, request);
    return result;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    // Returns the handler it replaced, so a caller can put it back.
    return std::exchange(InstalledHandler(), std::move(handler));
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilter> filters;
    if (filter.empty())
        return filters;
    const auto parts = Split(filter, '|');
    // Parts are read in pairs, and a description with no patterns after it is dropped: "A|*.a|B"
    // gives one filter.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], Split(parts[i + 1], ';')});
    return filters;
}

std::string FilterLabel(const FileFilter& filter)
{
    // Patterns are added in parentheses only when the description does not already name them:
    // "Text Files" with *.txt shows as "Text Files (*.txt)".
    if (NamesItsPatterns(filter) || filter.patterns.empty())
        return filter.description;
    return filter.description + " (" + Joined(filter.patterns, ';') + ")";
}

std::string FilterName(const FileFilter& filter)
{
    std::string name = filter.description;
    const auto open = name.rfind('(');
    // The trailing parentheses are cut only when the description names its patterns, so "Text
    // Files (*.txt)" becomes "Text Files".
    if (NamesItsPatterns(filter) && open != std::string::npos && name.back() == ')')
        name.erase(open);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::vector<std::string> MatchingPatterns(const FileFilter& filter)
{
    std::vector<std::string> patterns;
    for (const auto& pattern : filter.patterns)
        patterns.push_back(pattern == "*.*" ? std::string("*") : pattern);
    return patterns;
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    const auto nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    // Any dot in the name, a leading one included, counts as an extension; a path ending in "/" is
    // left as it is.
    if (extension.empty() || nameStart == path.size() || path.find('.', nameStart) != std::string::npos)
        return path;
    // "notes" with "txt" or ".txt" gives "notes.txt".
    return path + (extension.front() == '.' ? extension : "." + extension);
}

std::string ExtensionToAdd(const FileDialogRequest& request, int filterIndex)
{
    // With no default extension nothing is added, even when the chosen filter has one.
    if (request.defaultExtension.empty())
        return {};
    const std::vector<FileFilter> filters = ParseFileFilter(request.filter);
    // filterIndex counts from 1; an index of 0 wraps to a huge value and fails the size test.
    const auto index = static_cast<std::size_t>(filterIndex - 1);
    // A filter with one pattern gives its own extension. "All Files (*.*)" gives none, because its
    // ending is a wildcard, so the default is used.
    if (index < filters.size() && filters[index].patterns.size() == 1) {
        const std::string extension = ExtensionOfPattern(filters[index].patterns.front());
        if (!extension.empty())
            return extension;
    }
    return request.defaultExtension;
}

} // namespace platform
