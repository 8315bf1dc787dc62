/*
 * Builds each installer window from a Teardown fixture and runs the shared teardown check on it,
 * once per entry of kWindows. Each entry pairs a name with a factory, and the parameterised test
 * calls DestroyWithEachChildFocused on the window under test.
 */
#include "installer/about_dialog.h"
#include "installer/install_dialog.h"
#include "installer/overwrite_dialog.h"
#include "installer/progress_window.h"

#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_teardown.h"

#include <gtest/gtest.h>

using namespace installer;

namespace {

// The factories below build windows from these members. The constructor gives the package a title
// and one file.
struct Teardown {
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    package::Package package;
    GameFolders folders;
    Teardown()
    {
        package.Title = "Fish";
        package.Files = {{"fish.cob", "cob bytes"}};
    }
};

class InstallerWindowTeardown : public testsupport::WindowTeardownTest<Teardown> {};

// Only the InstallDialog factory reads the fixture. The other windows are built with a null
// parent.
const testsupport::TeardownWindow<Teardown> kWindows[] = {
    {"InstallDialog",
     [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<InstallDialog>(t.package, t.folders); }},
    {"OverwriteDialog",
     [](Teardown&) -> std::unique_ptr<QWidget> {
         return std::make_unique<OverwriteDialog>(QStringLiteral("fish.cob"), nullptr);
     }},
    {"AboutDialog", [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<AboutDialog>(nullptr); }},
    {"ProgressWindow", [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<ProgressWindow>(3, nullptr); }},
};

} // namespace

TEST_P(InstallerWindowTeardown, NothingReachesTheWindowOnceItsDestructorRan)
{
    DestroyWithEachChildFocused();
}

// ValuesIn runs the test once for each entry of kWindows. TeardownWindowName is the name generator
// handed to the suite.
INSTANTIATE_TEST_SUITE_P(Windows, InstallerWindowTeardown, testing::ValuesIn(kWindows),
                         testsupport::TeardownWindowName<Teardown>);
