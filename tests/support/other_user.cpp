#include "other_user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

constexpr const char* kFolderVariable = "DROVANE_TEST_OTHER_USERS_FOLDER";
constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::string RunningTestFilter()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

std::filesystem::path RunningProgram()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

// Whether a user of no group of ours may run the program: every folder on
// the way may be entered by others, and the program read and run by them.
bool OthersMayRun(const std::filesystem::path& program)
{
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0 || (info.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    for (std::filesystem::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
            return false;
        if (folder == folder.root_path())
            break;
    }
    return true;
}

bool IsProgram(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    return (entry.status(error).permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
}

// What the child takes from the test program's folder: the program, the
// shared libraries beside it (those it is linked with through its runpath and
// those it loads by name, such as libcorvisk.so) and the files that are no
// programs (Raw.pal, help files). The folder's other programs are not needed.
bool ChildNeeds(const std::filesystem::directory_entry& entry, const std::filesystem::path& program)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    const std::string name = entry.path().filename().string();
    const bool sharedLibrary = name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos;
    return name == program.filename().string() || sharedLibrary || !IsProgram(entry);
}

// A copy of what the child needs from the test program's folder, in a folder
// of its own that every user may enter, so that the other user runs the test
// wherever the checkout lies, even under a home that only its owner may
// enter. Removed, with what is in it, when dropped.
class ProgramCopy {
public:
    ProgramCopy()
    {
        namespace fs = std::filesystem;
        const fs::path program = RunningProgram();
        if (program.empty()) {
            problem_ = "the test program cannot be found through /proc/self/exe";
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "drovane-other-user-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem_ = "cannot create a folder for a copy of the test program: " + std::string(std::strerror(errno));
            return;
        }
        folder_ = pattern;
        std::error_code error;
        if (fs::permissions(folder_, fs::perms(0755), error); error) {
            problem_ = "cannot open " + folder_.string() + " to other users: " + error.message();
            return;
        }
        // Every user may read the copies, and run those that are programs,
        // whatever the build's umask gave the files they copy.
        for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path(), error)) {
            if (!ChildNeeds(entry, program))
                continue;
            const fs::path copy = folder_ / entry.path().filename();
            if (fs::copy_file(entry.path(), copy, error))
                fs::permissions(copy, fs::perms(IsProgram(entry) ? 0755 : 0644), error);
            if (error) {
                problem_ = "cannot copy " + entry.path().string() + " to " + copy.string() + ": " + error.message();
                return;
            }
        }
        if (error) {
            problem_ = "cannot read the folder of " + program.string() + ": " + error.message();
            return;
        }
        program_ = folder_ / program.filename();
        if (!OthersMayRun(program_))
            problem_ = "the copy " + program_.string() + " of the test program lies where another user may not run "
                       "it (" + folder_.parent_path().string() + " is the temporary folder)";
    }
    ~ProgramCopy()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Empty once the copy is made.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& Program() const { return program_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path program_;
    std::string problem_;
};

} // namespace

SharedFolder::SharedFolder(Sticky sticky)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "drovane-shared-XXXXXX").string();
    const mode_t mode = sticky == Sticky::Yes ? 01777 : 0777;
    if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), mode) != 0)
        throw std::runtime_error("cannot create a folder shared between users");
    path_ = pattern;
}

SharedFolder::~SharedFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool PlantLink(const std::string& target, const std::string& link, unsigned owner)
{
    return ::symlink(target.c_str(), link.c_str()) == 0 && ::lchown(link.c_str(), owner, owner) == 0;
}

std::optional<std::string> WhyNoOtherUser()
{
    if (::geteuid() != 0)
        return "only root can run a test again as another user (uid " + std::to_string(kOtherUser) + ")";
    if (::access(kSetpriv, X_OK) != 0)
        return std::string(kSetpriv) + " is not installed";
    return std::nullopt;
}

OtherUserRun RunThisTestAsOtherUser(const std::string& folder)
{
    OtherUserRun run;
    const ProgramCopy copy;
    if (!copy.Problem().empty()) {
        run.output = "The test cannot be run again as another user: " + copy.Problem() + ".\n";
        return run;
    }
    const std::string id = std::to_string(kOtherUser);
    std::vector<std::string> arguments = {kSetpriv,         "--reuid=" + id,        "--regid=" + id,
                                          "--clear-groups", copy.Program().string(), RunningTestFilter()};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return run;
    ::setenv(kFolderVariable, folder.c_str(), 1);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::unsetenv(kFolderVariable);
    ::close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string OtherUsersFolder()
{
    const char* folder = std::getenv(kFolderVariable);
    return folder != nullptr && ::geteuid() == kOtherUser ? folder : std::string();
}

} // namespace testsupport
