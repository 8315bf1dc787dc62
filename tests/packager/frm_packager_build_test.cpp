// Build as the window runs it: what it writes, the paths it takes, what the
// built file is left as, and the window while a build is under way.
#include "packager_window_fixture.h"

#include "modal_windows.h"
#include "noise_bytes.h"
#include "packager/frm_build_progress.h"
#include "packager/installer_stub.h"
#include "platform/file_io.h"
#include "test_sandbox.h"
#include "watched_reads.h"
#include "window_shot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment from POSIX, passed to posix_spawn so the built installer starts with the
// same variables as the test.
extern char** environ;

using namespace packager;
using namespace package;
using testsupport::ChildOf;

namespace {

// Each test gets the window, the answers its file dialogs give (dialogs) and the message boxes it
// shows (boxes) from the base fixture; this class adds only the Build helper.
class PackagerBuild : public packagertest::PackagerWindowFixture {
protected:
    // Builds the window's definition into path through the Build dialog.
    bool Build(const std::string& path)
    {
        // The answer is queued first, because BuildPackage asks for the path during its own call.
        dialogs.Choose(path);
        // True only when a package was written; a refusal, an unreadable source or Cancel gives
        // false, as the tests below check.
        return window.BuildPackage();
    }
};

// Enough noise that compressing it takes a good part of a second, so a build
// of it is still running when its window comes up.
constexpr std::size_t kSlowToCompress = 24 << 20;

// The descriptors of this process on the file at path, as /proc tells their modes.
std::vector<int> OpenModesOf(const std::string& path)
{
    // The file's device and inode identify it; if it cannot be stat'ed the list is empty, so a
    // caller looping over it checks nothing.
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return {};
    std::vector<int> modes;
    // Each entry in /proc/self/fd names one open descriptor, and stat follows it to its file, so a
    // match on inode and device finds the file however its path was spelled when opened.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat info {};
        // Entries that cannot be followed, or that lead to another file, are passed over.
        if (::stat(entry.path().c_str(), &info) != 0 || info.st_ino != target.st_ino || info.st_dev != target.st_dev)
            continue;
        // The entry's name is the descriptor number as text, e.g. "7".
        const std::string fd = entry.path().filename().string();
        // F_GETFL gives the status flags together with the access mode; masking with O_ACCMODE
        // leaves O_RDONLY, O_WRONLY or O_RDWR, so a descriptor opened O_RDONLY|O_NONBLOCK reports
        // O_RDONLY.
        modes.push_back(::fcntl(std::atoi(fd.c_str()), F_GETFL) & O_ACCMODE);
    }
    return modes;
}

} // namespace

// On Linux, exec of a file that any process holds open for writing fails with ETXTBSY, so the
// window must have closed the package, or hold it read-only, before it can be started.
TEST_F(PackagerBuild, TheBuiltPackageRunsWhileTheWindowIsOpen)
{
    // A single 5000-byte source is enough to make a package.
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", std::string(5000, 'f'))});
    const std::string exe = testsupport::SandboxPath("Fish.exe");
    // ASSERT, so a failed build ends the test before anything is spawned.
    ASSERT_TRUE(Build(exe));
    EXPECT_TRUE(boxes.Empty());

    // An empty list passes: the window need not keep the file open at all, but each descriptor it
    // keeps must be read-only.
    for (const int mode : OpenModesOf(exe))
        EXPECT_EQ(mode, O_RDONLY) << "the window reads its package back, and only reads it";

    // Started as a program: the installer comes up (and is stopped at once).
    pid_t child = 0;
    // argv for the child: the path as argv[0] and a null end; posix_spawn takes char* const[],
    // hence the const_cast on a string it does not change.
    char* arguments[] = {const_cast<char*>(exe.c_str()), nullptr};
    const int started = ::posix_spawn(&child, exe.c_str(), nullptr, nullptr, arguments, environ);
    // posix_spawn returns its error number instead of setting errno, so that value is what is
    // turned into text.
    EXPECT_EQ(started, 0) << platform::SystemErrorText(started);
    // Killed at once and reaped with waitpid, so no installer is left running or as a zombie.
    if (started == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

// A definition read from a file may list two sources of one packaged name,
// which a game's folder cannot hold both of: Build refuses, naming both, and
// writes nothing.
TEST_F(PackagerBuild, RefusesTwoSourcesOfOnePackagedName)
{
    // Two folders let both sources carry one name.
    testsupport::MakeSandboxFolder("dupa");
    testsupport::MakeSandboxFolder("dupb");
    const std::string first = testsupport::WriteSandboxFile("dupa/x.cob", "a");
    // The second name differs from the first only in the case of its extension.
    const std::string second = testsupport::WriteSandboxFile("dupb/x.Cob", "b");
    // The definition is written as text and then opened, so both sources reach the window; the
    // assertion below shows both are listed, in order.
    const std::string definition = testsupport::WriteSandboxFile(
        "fish.pkd", "[Package]\r\nTitle=Fish\r\nCompressFiles=True\r\nCreatures2=False\r\nFileCount=2\r\n\r\n"
                    "[Files]\r\nFile0=" + first + "\r\nFile1=" + second + "\r\n");
    window.OpenFileByExtension(definition);
    ASSERT_EQ(window.Definition().Files, (std::vector<std::string>{first, second}));

    const std::string package = testsupport::SandboxPath("Fish.exe");
    dialogs.Choose(package);
    // Pressed as the button, so the outcome shows only as message boxes and files.
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The later source is the one refused; the earlier keeps the name, and its name is the one
    // quoted.
    EXPECT_EQ(boxes.Last().text, second + " cannot be packaged: it would take the packaged name \"x.cob\" of " +
                                     first + ". A game's folder holds one file of a name, whatever the case of its "
                                     "letters.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Critical);
    // "<missing>" is what ReadFileOrMissing gives for a path with no file: nothing was written.
    EXPECT_EQ(testsupport::ReadFileOrMissing(package), "<missing>");
    // No status text is left from a build that never started.
    EXPECT_TRUE(ChildOf<QLabel>(window, "lblStatus")->text().isEmpty());
}

TEST_F(PackagerBuild, ShowsItsProgressAndTakesNoOtherInput)
{
    // 24 << 20 is 25165824 bytes of noise, slow to compress; the small second file makes the count
    // two.
    window.DropFiles({testsupport::WriteSandboxFile("large.s16", packagertest::Noise(kSlowToCompress)),
                      testsupport::WriteSandboxFile("small.cob", "small")});
    // Focus on the window, so its shortcuts would reach it if the progress window did not hold
    // input.
    window.setFocus();
    bool shown = false;
    // The callback runs while the progress window is up, before Build returns; shown records that
    // it ran.
    testsupport::WhenModal<frmBuildProgress>([&](frmBuildProgress* progress) {
        shown = true;
        testsupport::SaveShotIfAsked(progress->grab(), "parcelon_build_progress.png");
        // Parented to the builder's window, over which it is modal.
        EXPECT_EQ(progress->parentWidget(), &window);
        EXPECT_TRUE(testsupport::ChildOf<QProgressBar>(progress, "barProgress")->isVisible());
        EXPECT_TRUE(testsupport::ChildOf<QPushButton>(progress, "cmdCancel")->isEnabled());
        // The label counts the two dropped files.
        EXPECT_TRUE(testsupport::ChildOf<QLabel>(progress, "lblProgress")->text().contains(QStringLiteral("of 2 files")));
        // New, Build and the Help menu, typed at the builder's window; Enter at the progress.
        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_H, Qt::AltModifier);
        // Enter at the progress does not stop the build: Build below still returns true.
        QTest::keyClick(progress->windowHandle(), Qt::Key_Return);
    });
    ASSERT_TRUE(Build(testsupport::SandboxPath("large.pkg")));
    // Lets events queued by the keys run, so a dialog or menu they opened would be seen by the
    // checks below.
    QApplication::processEvents();
    EXPECT_TRUE(shown) << "the build runs under its progress window";
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    // One request only: Ctrl+B did not open a second Build dialog.
    EXPECT_EQ(dialogs.Requests().size(), 1u) << "only the Build dialog";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu was opened";
    // Two files still listed: Ctrl+N did not start a new definition.
    EXPECT_EQ(window.Definition().Files.size(), 2u);
}

TEST_F(PackagerBuild, CancelStopsTheBuildAndLeavesTheOldPackage)
{
    // One slow source keeps the build running until Cancel is pressed.
    window.DropFiles({testsupport::WriteSandboxFile("large.s16", packagertest::Noise(kSlowToCompress))});
    testsupport::MakeSandboxFolder("out");
    // The old package sits alone in its own folder, so the listing below shows any file the build
    // left beside it.
    const std::string old = testsupport::WriteSandboxFile("out/Fish.exe", "the old package");
    bool cancelled = false;
    testsupport::WhenModal<frmBuildProgress>([&](frmBuildProgress* progress) {
        QPushButton* cancel = testsupport::ChildOf<QPushButton>(progress, "cmdCancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Cancel greys itself once pressed, so the flag says the press was taken.
        cancelled = !cancel->isEnabled();
    });
    // Build is aimed at the old package's path; a cancelled build returns false.
    EXPECT_FALSE(Build(old));
    EXPECT_TRUE(cancelled) << "Cancel is pressed once";
    EXPECT_TRUE(testsupport::ReadFileOrMissing(old) == "the old package") << "the old package is left as it was";
    // Only the old file remains: no part-written package is left in the folder.
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("out")), std::vector<std::string>{"Fish.exe"});
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_TRUE(testsupport::ChildOf<QLabel>(&window, "lblStatus")->text().isEmpty());
    // The progress window has closed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PackagerBuild, BuildWritesSelfExtractingOrPlainByTheChosenName)
{
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", std::string(2000, 'c'))});
    // The title gives the name the Build dialog proposes, "Fish.exe".
    ChildOf<QLineEdit>(window, "txtTitle")->setText(QStringLiteral("Fish"));
    // An upper-case ".EXE" still chooses the self-extracting form.
    const std::string exe = testsupport::SandboxPath("Fish.EXE");
    dialogs.Choose(exe);
    ASSERT_TRUE(window.BuildPackage());
    EXPECT_EQ(dialogs.Last().title, "Build Package...");
    EXPECT_EQ(dialogs.Last().fileName, "Fish.exe");
    EXPECT_EQ(dialogs.Last().filterIndex, 1);
    const std::string stub(InstallerStub());
    const std::string built = testsupport::ReadFileOrMissing(exe);
    // The built file is the installer stub, then the package, which begins "PKG01", then 4
    // trailing bytes; so it is longer than the stub plus 4.
    ASSERT_GT(built.size(), stub.size() + 4);
    EXPECT_EQ(built.substr(0, stub.size()), stub);
    EXPECT_EQ(built.substr(stub.size(), 5), "PKG01");
    struct stat info {};
    ASSERT_EQ(::stat(exe.c_str(), &info), 0);
    // The owner may execute it.
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
    // Extract is enabled now that a package exists.
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled());
    EXPECT_EQ(window.Definition().PackageFilename, exe);
    // Building sets PackageFilename, which counts as a change to the definition.
    EXPECT_TRUE(window.Definition().Modified);

    const std::string plain = testsupport::SandboxPath("Fish.bin");
    dialogs.Choose(plain, 1);
    ASSERT_TRUE(window.BuildPackage());
    // The last package built, Fish.EXE, is what the dialog proposes.
    EXPECT_EQ(dialogs.Last().fileName, exe) << "the last package is proposed";
    EXPECT_EQ(testsupport::ReadFileOrMissing(plain).substr(0, 5), "PKG01");
    // A plain package is the self-extracting one without its stub and 4 trailing bytes: its size
    // is built.size() - stub.size() - 4.
    EXPECT_EQ(testsupport::ReadFileOrMissing(plain), built.substr(stub.size(), built.size() - stub.size() - 4));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(PackagerBuild, BuildStopsAtASourceThatCannotBeRead)
{
    // A path with no file behind it; dropping it only lists it.
    const std::string missing = testsupport::SandboxPath("gone.cob");
    window.DropFiles({missing});
    const std::string out = testsupport::SandboxPath("out.pkg");
    dialogs.Choose(out);
    // The build fails on opening the source, before any output exists.
    EXPECT_FALSE(window.BuildPackage());
    EXPECT_EQ(boxes.Last().text, "Could not open " + missing + " for reading!");
    EXPECT_EQ(testsupport::ReadFileOrMissing(out), "<missing>");
    EXPECT_TRUE(ChildOf<QLabel>(window, "lblStatus")->text().isEmpty());
}

// A source cut short while the build reads it, as a file another program is
// still writing may be: the build stops naming it, and leaves no package.
TEST_F(PackagerBuild, BuildStopsAtASourceThatChangesWhileItIsRead)
{
    // 1 << 20 is the 1048576 bytes the message below gives as the size when reading began.
    const std::string changing = testsupport::WriteSandboxFile("large.s16", packagertest::Noise(1 << 20));
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", "fish"), changing});
    std::atomic<bool> cut{false};
    // The callback is given each source as the build reads it; exchange lets the cut happen only
    // on the first read of the changing file, and the flag is atomic so it holds on whichever
    // thread the reads run.
    const packagertest::WatchedReads watched([&](const PackageSource& source, std::uint64_t) {
        if (source.Path == changing && !cut.exchange(true))
            ::truncate(changing.c_str(), 1000);
    });
    // A folder of its own, so the listing shows that no package and no temporary file were left.
    const std::string folder = testsupport::MakeSandboxFolder("packages");
    const std::string out = folder + "/out.pkg";
    const bool built = Build(out);
    EXPECT_FALSE(built);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The write error names the output path, then the source with its size before and after.
    EXPECT_EQ(boxes.Last().text, "Unable to write package to " + out + "!\n\n" + changing +
                                     " changed while it was read for the package: it had 1048576 bytes when the "
                                     "build began to read it and 1000 at the end. Build again once it no longer "
                                     "changes.");
    EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{}) << "no package, nothing beside it";
    EXPECT_TRUE(ChildOf<QLabel>(window, "lblStatus")->text().isEmpty());
}

// Build goes ahead in any folder. The definition keeps the last package's
// path where Windows-1252 can hold it; else it names none, the window still
// proposes the path, and Save says what the definition does not hold.
TEST_F(PackagerBuild, BuildGoesAheadInAnyFolderAndTheDefinitionKeepsOnlyAPathItCanHold)
{
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", "cob")});
    // A folder and a file whose names hold bytes outside ASCII.
    const std::string accented = testsupport::MakeSandboxFolder("caf\xC3\xA9") + "/P\xC3\xAA" "che.exe";
    dialogs.Choose(accented);
    ASSERT_TRUE(window.BuildPackage());
    EXPECT_EQ(testsupport::ReadFileOrMissing(accented).substr(InstallerStub().size(), 5), "PKG01");
    // The definition keeps the path in its own single-byte form, so its bytes differ from those
    // chosen.
    EXPECT_EQ(window.Definition().PackageFilename, testsupport::SandboxPath("caf\xE9/P\xEA" "che.exe"));

    // A folder whose name Windows-1252 cannot hold.
    const std::string cyrillic = testsupport::MakeSandboxFolder("\xD0\x94\xD0\xBE\xD0\xBA") + "/fish.pkg";
    dialogs.Choose(cyrillic);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    // The dialog proposes the earlier path as chosen, not the definition's copy of it.
    EXPECT_EQ(dialogs.Last().fileName, accented) << "the last package is proposed as it was chosen";
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(testsupport::ReadFileOrMissing(cyrillic).substr(0, 5), "PKG01");
    // The definition cannot hold this path, so it names no package and is marked changed.
    EXPECT_EQ(window.Definition().PackageFilename, "");
    EXPECT_TRUE(window.Definition().Modified);

    dialogs.Choose(cyrillic);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    // The window itself keeps the last path while it is open, though the definition lacks it.
    EXPECT_EQ(dialogs.Last().fileName, cyrillic) << "proposed while the window is open";

    const std::string saved = testsupport::SandboxPath("fish.pkd");
    dialogs.Choose(saved);
    // Save writes the definition, warns once, and clears the changed mark; the written file has no
    // PackageFilename line.
    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "The package definition was saved to " + saved +
                                     " without the paths it cannot hold: it holds only Western European "
                                     "(Windows-1252) characters.\n\nIt names no package file, since the package "
                                     "was last built as " + cyrillic + ".");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(testsupport::ReadFileOrMissing(saved).find("PackageFilename="), std::string::npos);
    EXPECT_FALSE(window.Definition().Modified);
}
