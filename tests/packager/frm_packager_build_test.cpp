// Build as the window runs it: what the built file is left as, and the window
// while a build is under way.
#include "packager/frm_packager.h"

#include "modal_windows.h"
#include "noise_bytes.h"
#include "packager/frm_build_progress.h"
#include "platform/file_dialog_answerer.h"
#include "platform/file_io.h"
#include "platform/message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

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

// Enough noise that compressing it takes a good part of a second, so a build
// of it is still running when its window comes up.
constexpr std::size_t kSlowToCompress = 24 << 20;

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

TEST_F(PackagerBuild, ShowsItsProgressAndTakesNoOtherInput)
{
    window.DropFiles({testsupport::WriteSandboxFile("large.s16", packagertest::Noise(kSlowToCompress)),
                      testsupport::WriteSandboxFile("small.cob", "small")});
    window.setFocus();
    bool shown = false;
    testsupport::WhenModal<frmBuildProgress>([&](frmBuildProgress* progress) {
        shown = true;
        EXPECT_EQ(progress->parentWidget(), &window);
        EXPECT_TRUE(testsupport::ChildOf<QProgressBar>(progress, "barProgress")->isVisible());
        EXPECT_TRUE(testsupport::ChildOf<QPushButton>(progress, "cmdCancel")->isEnabled());
        EXPECT_TRUE(testsupport::ChildOf<QLabel>(progress, "lblProgress")->text().contains(QStringLiteral("of 2 files")));
        // New, Build and the Help menu, typed at the builder's window; Enter at the progress.
        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_H, Qt::AltModifier);
        QTest::keyClick(progress->windowHandle(), Qt::Key_Return);
    });
    ASSERT_TRUE(Build(testsupport::SandboxPath("large.pkg")));
    QApplication::processEvents();
    EXPECT_TRUE(shown) << "the build runs under its progress window";
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(dialogs.Requests().size(), 1u) << "only the Build dialog";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu was opened";
    EXPECT_EQ(window.Definition().Files.size(), 2u);
}

TEST_F(PackagerBuild, CancelStopsTheBuildAndLeavesTheOldPackage)
{
    window.DropFiles({testsupport::WriteSandboxFile("large.s16", packagertest::Noise(kSlowToCompress))});
    testsupport::MakeSandboxFolder("out");
    const std::string old = testsupport::WriteSandboxFile("out/Fish.exe", "the old package");
    bool cancelled = false;
    testsupport::WhenModal<frmBuildProgress>([&](frmBuildProgress* progress) {
        QPushButton* cancel = testsupport::ChildOf<QPushButton>(progress, "cmdCancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = !cancel->isEnabled();
    });
    EXPECT_FALSE(Build(old));
    EXPECT_TRUE(cancelled) << "Cancel is pressed once";
    EXPECT_TRUE(testsupport::ReadFileOrMissing(old) == "the old package") << "the old package is left as it was";
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("out")), std::vector<std::string>{"Fish.exe"});
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_TRUE(testsupport::ChildOf<QLabel>(&window, "lblStatus")->text().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
