// The rights tests of every save run a test again as another user
// (tests/support/other_user.h): as root they run wherever the checkout lies,
// also where that user may not enter the test program's folder.
#include "other_user.h"
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMark = "written by the other user";

// What a program printed, and how it ended.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun RunProgram(const std::string& program, const std::string& argument)
{
    const std::string log = testsupport::SandboxPath("run.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    ProgramRun run;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    platform::ReadWholeFile(log, run.output);
    return run;
}

} // namespace

// Run again as the other user, the test writes into the folder it was given.
TEST(FileKeepingAsAnotherUser, TheChildWritesAsThatUser)
{
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        EXPECT_TRUE(platform::WriteFileAtomically(folder + "/mark.txt", kMark));
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    testsupport::SharedFolder shared;
    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(shared.Path());
    EXPECT_TRUE(run.Passed()) << run.output;
    EXPECT_EQ(testsupport::ReadFileOrMissing(shared.File("mark.txt")), kMark);
    struct stat info {};
    ASSERT_EQ(::stat(shared.File("mark.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, testsupport::kOtherUser);
}

// The same test, of a copy of this program in a folder that only root may
// enter, as a clone under /root or any home of mode 700 is: it runs and
// passes rather than skipping.
TEST(FileKeepingAsAnotherUser, RunsWhereTheOtherUserMayNotEnterTheTestProgramsFolder)
{
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    const fs::path home = testsupport::MakeSandboxFolder("home");
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    const fs::path folder = home / "bin";
    fs::create_directory(folder);
    // The program and the libraries its runpath finds beside it.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (entry.path() == program || (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos))
            fs::copy_file(entry.path(), folder / name);
    }

    const ProgramRun run = RunProgram((folder / program.filename()).string(),
                               "--gtest_filter=FileKeepingAsAnotherUser.TheChildWritesAsThatUser");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SKIPPED"), std::string::npos) << run.output;
}
