/*
 * Runs the platform folder dialog for the BrowseForFolder export. The buffer's start folder is
 * passed as the preselection only when it names an existing directory, and the accepted choice is
 * copied back into the same buffer.
 */
#include "utility/folder_picker.h"

#include "utility/corvisk.h"

#include "platform/file_dialog.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace corvisk {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string WithoutTrailingSlash(std::string path)
{
    // A lone slash is kept, so the root folder stays /.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool PickFolder(const char* title, char* folder)
{
    if (!folder)
        return false;
    // strnlen stops at kFolderBufferSize - 1 bytes, so a buffer without a zero is not read past
    // its end.
    const std::string start(folder, strnlen(folder, kFolderBufferSize - 1));
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Folder;
    request.title = title ? title : "";
    if (IsFolder(start))
        request.fileName = start;
    const platform::FileDialogResult result = platform::ShowFileDialog(request);
    if (!result.accepted || result.paths.empty())
        return false;
    const std::string chosen = WithoutTrailingSlash(result.Path());
    if (!chosen.empty() && chosen.size() < static_cast<size_t>(kFolderBufferSize))
        std::memcpy(folder, chosen.c_str(), chosen.size() + 1);
    return true;
}

} // namespace corvisk
