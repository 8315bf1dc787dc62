#include "link_rule.h"

#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// As many links on the way as the system itself follows before it calls it a loop.
constexpr int kMostLinks = 40;

// Puts the names of path on the stack of names still to walk, the first on top.
void PushNames(std::vector<std::string>& pending, std::string_view path)
{
    std::vector<std::string> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty())
            names.emplace_back(name);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

// A name in the folder walked so far: "" is the current folder, "/" the root.
std::string Within(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder above one walked so far, which holds no link, so that its name
// without the last part is its parent.
std::string Above(const std::string& folder)
{
    if (folder == "/")
        return folder;
    if (folder.empty() || folder == ".." || folder.ends_with("/.."))
        return Within(folder, "..");
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : folder.substr(0, slash);
}

// The names not walked, kept as they were after the path walked so far.
std::string WithRest(std::string walked, std::vector<std::string>& pending)
{
    while (!pending.empty()) {
        walked = Within(walked, pending.back());
        pending.pop_back();
    }
    return walked;
}

std::string UserName(uid_t user)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    const std::string number = "uid " + std::to_string(user);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return number;
    return std::string(found->pw_name) + " (" + number + ")";
}

} // namespace

bool MayFollowLink(uid_t linkOwner, mode_t folderMode, uid_t folderOwner)
{
    const bool sharedAndSticky = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
    return !sharedAndSticky || linkOwner == ::geteuid() || linkOwner == folderOwner;
}

LinksFollowed FollowLinks(const std::string& path, LastName last)
{
    LinksFollowed followed;
    if (path.empty())
        return followed;
    std::vector<std::string> pending;
    PushNames(pending, path);
    std::string walked = path.front() == '/' ? "/" : "";
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".")
            continue;
        if (name == "..") {
            walked = Above(walked);
            continue;
        }
        const std::string here = Within(walked, name);
        const bool isLast = pending.empty();
        struct stat info {};
        if (isLast && last == LastName::Kept) {
            walked = here;
            break;
        }
        // Not there, or no folder with names after it: a write fails there as it would have.
        if (::lstat(here.c_str(), &info) != 0 || (!isLast && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode))) {
            walked = WithRest(here, pending);
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            walked = here;
            continue;
        }
        if (++links > kMostLinks) {
            followed.loop = true;
            return followed;
        }
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(here.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            walked = WithRest(here, pending);
            break;
        }
        target.resize(static_cast<std::size_t>(length));
        struct stat folder {};
        if (!followed.Refused() && ::stat(walked.empty() ? "." : walked.c_str(), &folder) == 0 &&
            !MayFollowLink(info.st_uid, folder.st_mode, folder.st_uid)) {
            followed.refusedLink = here;
            followed.refusedOwner = info.st_uid;
        }
        PushNames(pending, target);
        if (target.front() == '/')
            walked = "/";
    }
    followed.file = walked.empty() ? "." : walked;
    if (path.back() == '/' && followed.file.back() != '/')
        followed.file += '/';
    return followed;
}

std::string RefusedLinkText(const std::string& link, uid_t owner)
{
    return link + " is a symbolic link of " + UserName(owner) +
           " in a folder that every user may write into, where a save follows only your own links and those of "
           "the folder's owner";
}

} // namespace platform
