/*
 * Turns a folder typed in the install dialog into a folder of this system and makes sure it
 * exists. FolderOfThisSystem maps a Windows drive path into the games' Wine prefix and refuses a
 * drive-relative path or a stray "\\". WithoutTrailingSeparator trims the result, and CheckFolder
 * then stats it and, if the player agrees, creates it through CreateFolder. Each refusal is shown
 * as a critical box before false or nothing is returned, so callers only have to stop.
 */
#include "folder_check.h"

#include "installer_messages.h"
#include "platform/file_io.h"
#include "platform/wine_registry.h"

#include <cerrno>
#include <cctype>
#include <sys/stat.h>

namespace installer {

namespace {

using platform::MessageIcon;

bool CreateFolder(const std::string& folder)
{
    // mkdir makes only the last folder of the path, so a missing parent gives ENOENT; the process
    // umask trims the 0777 mode.
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    // errno is kept before any box is shown, since the calls that show it may change errno.
    const int error = errno;
    // EEXIST can still come although CheckFolder's stat failed, for instance when the name was
    // made while the question was open.
    if (error == ENOENT)
        ShowInstallerMessage(WithFolder("Path to %s was not found.", folder), MessageIcon::Critical);
    else if (error == EEXIST)
        ShowInstallerMessage(WithFolder("%s already exists.", folder), MessageIcon::Critical);
    else
        ShowInstallerMessage(WithFolder("Could not create %s: ", folder) + platform::SystemErrorText(error) + ".",
                             MessageIcon::Critical);
    return false;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Why the prefix cannot find a Windows path: the prefix itself, or its drive, is missing.
std::string UnmappedDriveProblem(const std::string& typed)
{
    // The caller passes only text that IsWindowsDrivePath accepted, so typed[0] is taken as the
    // drive letter.
    const std::string prefix = platform::WinePrefixFolder();
    if (!IsFolder(prefix))
        return typed + " is a Windows path, but there is no Wine prefix at " + prefix +
               " to find it in. Type the folder as a path of this system, or set WINEPREFIX to the games' prefix.";
    // The cast to unsigned char keeps toupper defined for bytes above 127; "c:\\Games" names drive
    // C.
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    return typed + " is a Windows path, but the Wine prefix at " + prefix + " has no drive " + drive +
           ":. Type the folder as a path of this system.";
}

} // namespace

std::optional<std::string> FolderOfThisSystem(const std::string& typed)
{
    // The order matters: a full drive path is mapped first, then "C:Games" is refused, and only
    // then is any other "\\" refused.
    if (platform::IsWindowsDrivePath(typed)) {
        std::string local = platform::WinePathToLocal(platform::WinePrefixFolder(), typed);
        // Only a mapped folder that exists is returned; otherwise UnmappedDriveProblem explains
        // why.
        if (platform::IsLocalFolder(local))
            return local;
        ShowInstallerMessage(UnmappedDriveProblem(typed), MessageIcon::Critical);
        return std::nullopt;
    }
    if (platform::IsDriveRelativePath(typed)) {
        // The hint puts the "\\" after the drive, so "C:Games" is shown as "C:\\Games".
        ShowInstallerMessage(typed + " is no folder: a Windows path has a \"\\\" after its drive, as in " +
                                 typed.substr(0, 2) + "\\" + typed.substr(2) + ".",
                             MessageIcon::Critical);
        return std::nullopt;
    }
    // Outside a Windows path, "\\" would end up as a character in a folder's name.
    if (typed.find('\\') != std::string::npos) {
        ShowInstallerMessage(typed + " is no folder: a \"\\\" separates folders only in a Windows path, which "
                                     "begins with its drive (C:\\...).",
                             MessageIcon::Critical);
        return std::nullopt;
    }
    return typed;
}

std::string WithoutTrailingSeparator(std::string folder)
{
    // At most one "/" comes off: "/a/b/" becomes "/a/b" and "/a//" becomes "/a/", while "/" stays
    // as it is.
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
    // Any stat failure, not only a missing name, leads to this question; Cancel or closing the box
    // returns false without a further message.
    const auto answer = ShowInstallerMessage(WithFolder("%s does not exist, shall I create it?", folder),
                                             MessageIcon::Question, platform::MessageButtons::OKCancel);
    if (answer != platform::MessageAnswer::OK)
        return false;
    return CreateFolder(folder);
}

} // namespace installer
