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
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

FileDialogResult ShowFileDialog(const FileDialogRequest& request)
{
    const auto& handler = InstalledHandler();
    return handler ? handler(request) : FileDialogResult{};
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilter> filters;
    if (filter.empty())
        return filters;
    const auto parts = Split(filter, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], Split(parts[i + 1], ';')});
    return filters;
}

} // namespace platform
