#include "folder_check.h"

#include "installer_messages.h"
#include "platform/file_io.h"

#include <cerrno>
#include <sys/stat.h>

namespace installer {

namespace {

using platform::MessageIcon;

bool CreateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    const int error = errno;
    if (error == ENOENT)
        ShowInstallerMessage(WithFolder("Path to %s was not found.", folder), MessageIcon::Critical);
    else if (error == EEXIST)
        ShowInstallerMessage(WithFolder("%s already exists.", folder), MessageIcon::Critical);
    else
        ShowInstallerMessage(WithFolder("Could not create %s: ", folder) + platform::SystemErrorText(error) + ".",
                             MessageIcon::Critical);
    return false;
}

} // namespace

std::string WithoutTrailingSeparator(std::string folder)
{
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool CheckFolder(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        ShowInstallerMessage(WithFolder("%s is not a folder.", folder), MessageIcon::Critical);
        return false;
    }
    const auto answer = ShowInstallerMessage(WithFolder("%s does not exist, shall I create it?", folder),
                                             MessageIcon::Question, platform::MessageButtons::OKCancel);
    if (answer != platform::MessageAnswer::OK)
        return false;
    return CreateFolder(folder);
}

} // namespace installer
