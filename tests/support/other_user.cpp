#include "other_user.h"

#include <gtest/gtest.h>

#include <cerrno>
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

std::string RunningProgram()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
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
    if (!OthersMayRun(RunningProgram()))
        return "the test program " + RunningProgram() + " lies where another user may not run it";
    return std::nullopt;
}

OtherUserRun RunThisTestAsOtherUser(const std::string& folder)
{
    const std::string id = std::to_string(kOtherUser);
    std::vector<std::string> arguments = {kSetpriv,         "--reuid=" + id,  "--regid=" + id,
                                          "--clear-groups", RunningProgram(), RunningTestFilter()};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    OtherUserRun run;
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
