#pragma once

#include <optional>
#include <string>

namespace testsupport {

// A folder that every user may write into (mode 777, no sticky bit, or 1777
// as /tmp is), outside the sandbox, which only its own user may enter: where a
// test leaves a file of one user for another to save over, or a link that
// another user planted. Removed, with what is in it, when dropped.
class SharedFolder {
public:
    enum class Sticky { No, Yes };
    explicit SharedFolder(Sticky sticky = Sticky::No);
    ~SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The user a test runs as the other user: nobody.
inline constexpr unsigned kOtherUser = 65534;

// Makes a symbolic link at link that leads to target and belongs to owner, as
// if that user had planted it: only root may give a link away. False when it
// could not.
bool PlantLink(const std::string& target, const std::string& link, unsigned owner = kOtherUser);

// Why the running test cannot be run again as the other user (only root may
// change to another user, through setpriv); nothing when it can, wherever the
// test program lies.
std::optional<std::string> WhyNoOtherUser();

// What the running test did when run again as the other user.
struct OtherUserRun {
    int exitCode = -1;
    std::string output;
    // Whether the child ran the test, and it passed.
    bool Passed() const { return exitCode == 0 && output.find("[  PASSED  ] 1 test.") != std::string::npos; }
};

// Runs the running test again, in a child process of its program started
// through setpriv as the other user (its groups cleared), which finds folder
// through OtherUsersFolder. The parent checks what the child left. The child
// runs a copy of the program, with the shared libraries and the files that
// are no programs from its folder (libcorvisk.so, Raw.pal), made for the run
// in a folder that every user may enter, so that it runs wherever the
// checkout lies; a copy that cannot be made is said in output.
OtherUserRun RunThisTestAsOtherUser(const std::string& folder);

// In that child: the folder its parent gave it. Empty in every other run.
std::string OtherUsersFolder();

} // namespace testsupport
