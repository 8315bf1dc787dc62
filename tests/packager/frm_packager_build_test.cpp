// Build as the window runs it: what the built file is left as, and the window
// while a build is under way.
#include "packager/frm_packager.h"

#include "platform/file_dialog_answerer.h"
#include "platform/file_io.h"
#include "platform/message_recorder.h"
#include "test_sandbox.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace packager;

namespace {

class PackagerBuild : public testing::Test {
protected:
    PackagerBuild() { window.show(); }

    // Builds the window's definition into path through the Build dialog.
    bool Build(const std::string& path)
    {
        dialogs.Choose(path);
        return window.BuildPackage();
    }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    frmPackager window;
};

// The descriptors of this process on the file at path, as /proc tells their modes.
std::vector<int> OpenModesOf(const std::string& path)
{
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return {};
    std::vector<int> modes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0 || info.st_ino != target.st_ino || info.st_dev != target.st_dev)
            continue;
        const std::string fd = entry.path().filename().string();
        modes.push_back(::fcntl(std::atoi(fd.c_str()), F_GETFL) & O_ACCMODE);
    }
    return modes;
}

} // namespace

TEST_F(PackagerBuild, TheBuiltPackageRunsWhileTheWindowIsOpen)
{
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", std::string(5000, 'f'))});
    const std::string exe = testsupport::SandboxPath("Fish.exe");
    ASSERT_TRUE(Build(exe));
    EXPECT_TRUE(boxes.Empty());

    for (const int mode : OpenModesOf(exe))
        EXPECT_EQ(mode, O_RDONLY) << "the window reads its package back, and only reads it";

    // Started as a program: the installer comes up (and is stopped at once).
    pid_t child = 0;
    char* arguments[] = {const_cast<char*>(exe.c_str()), nullptr};
    const int started = ::posix_spawn(&child, exe.c_str(), nullptr, nullptr, arguments, environ);
    EXPECT_EQ(started, 0) << platform::SystemErrorText(started);
    if (started == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}
