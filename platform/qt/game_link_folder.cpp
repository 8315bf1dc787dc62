/*
 * Finds and prepares the folder that game endpoints share: an override variable when set, else the
 * runtime folder plus a fixed subfolder. OpenGameLinkFolder creates it with mode 0700. It then
 * lstats the folder and accepts it only as this user's own directory with no group or other
 * permission bits.
 */
#include "game_link_folder.h"

#include "../file_io.h"

#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string RuntimeFolder()
{
    // An unset or empty variable falls back to Qt's runtime location.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

bool CheckPrivate(const std::string& folder, const struct stat& info, std::string& error)
{
    // The caller uses lstat, so a symbolic link arrives here as a link and is refused as no
    // folder.
    if (!S_ISDIR(info.st_mode)) {
        error = "The game link folder '" + folder + "' is not a folder.";
        return false;
    }
    if (info.st_uid != geteuid()) {
        error = "The game link folder '" + folder + "' belongs to another user.";
        return false;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "The game link folder '" + folder + "' may be written by other users.";
        return false;
    }
    // Any remaining group or other bit is refused, even read or search alone: mode 0750 fails
    // here, while write bits were already caught above with their own message.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = "The game link folder '" + folder + "' may be read by other users.";
        return false;
    }
    return true;
}

// A trailing "/" would make lstat() look through a link to the folder it names.
std::string WithoutTrailingSlashes(std::string path)
{
    // "/run/x//" becomes "/run/x", and a lone "/" is kept as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string GameLinkFolderPath()
{
    if (const char* folder = std::getenv("DROVANE_GAME_LINK_DIR"); folder != nullptr && *folder != '\0')
        return WithoutTrailingSlashes(folder);
    return RuntimeFolder() + "/drovane-games";
}

bool OpenGameLinkFolder(std::string& folder, std::string& error)
{
    folder = GameLinkFolderPath();
    // An existing folder is accepted here and judged below; it keeps its mode, so a looser one is
    // refused rather than changed.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "Cannot create the game link folder '" + folder + "': " + SystemErrorText(errno);
        return false;
    }
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        error = "Cannot read the game link folder '" + folder + "': " + SystemErrorText(errno);
        return false;
    }
    return CheckPrivate(folder, info, error);
}

std::string GameLinkPath(const std::string& folder, const std::string& name)
{
    // A plain join; name is not checked.
    return folder + "/" + name;
}

} // namespace platform
