#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The rule the kernel keeps for symbolic links where fs.protected_symlinks is
// on, which every write through a link applies itself, whatever the machine's
// setting: in a folder that has the sticky bit and that every user may write
// into (such as /tmp), where anyone may plant a link to a file that only the
// one who saves may write, a link is followed only when it belongs to the
// user this process writes as or to the folder's owner. Elsewhere every link
// is followed.
bool MayFollowLink(uid_t linkOwner, mode_t folderMode, uid_t folderOwner);

// Whether the last name of a path is followed too where it is a link (a save
// through the link), or is itself what is written (a save that replaces it).
enum class LastName { Followed, Kept };

// Where a path leads once every symbolic link on the way is taken out: those
// of its folders, and its last name's unless that is kept; a relative link
// leads on from its own folder, and ".." after a link from the folder it led
// to, as the kernel walks a path.
struct LinksFollowed {
    // The path without a link on the way (absolute where path was or a link
    // made it so, else from the current folder), up to the first name that is
    // not there or is no folder, after which the rest is kept as it was: what
    // a write then tries fails as it would have. Empty when the links go
    // round in a loop.
    std::string file;
    bool loop = false;
    // The first link on the way that MayFollowLink refuses, and whose it is;
    // empty when there is none. The walk goes on past it, so file still says
    // where the path leads.
    std::string refusedLink;
    uid_t refusedOwner = 0;

    bool Refused() const { return !refusedLink.empty(); }
};

LinksFollowed FollowLinks(const std::string& path, LastName last = LastName::Followed);

// Why a write does not go through a link that MayFollowLink refuses: the
// link, its owner and the rule.
std::string RefusedLinkText(const std::string& link, uid_t owner);

} // namespace platform
