/*
 * Runs one teardown test for each editor window in kWindows. Each entry pairs a name with a
 * factory that builds the window from a shared Teardown value, which holds a message recorder, a
 * file dialog answerer, a Creatures 2 document and settings for the windows to draw on. The
 * parameterised test then calls DestroyWithEachChildFocused on the window that the factory builds.
 */
#include "editor/dialogs/frm_author_information.h"
#include "editor/dialogs/frm_embedded_files.h"
#include "editor/dialogs/frm_preferences.h"
#include "editor/frm_zephyd.h"

#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_teardown.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Gives the document dialogs something to edit: a document of type 2 whose one new agent is
// selected and whose author block is switched on.
document::COB Creatures2Document()
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(2);
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetAuthorBlock(true);
    return cob;
}

// The state the window factories draw on; the cob member is built by Creatures2Document when a
// Teardown is made.
struct Teardown {
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    document::COB cob = Creatures2Document();
    ZephydSettings settings;
};

class ZephydWindowTeardown : public testsupport::WindowTeardownTest<Teardown> {};

const testsupport::TeardownWindow<Teardown> kWindows[] = {
    {"frmZephyd",
     [](Teardown&) -> std::unique_ptr<QWidget> {
         // Started with no arguments before it is handed back, so the test sees the main window in
         // its started state.
         auto window = std::make_unique<frmZephyd>();
         window->Start({});
         return window;
     }},
    {"frmAuthorInformation",
     [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<frmAuthorInformation>(t.cob); }},
    {"frmEmbeddedFiles",
     [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<frmEmbeddedFiles>(t.cob); }},
    {"frmPreferences",
     [](Teardown& t) -> std::unique_ptr<QWidget> {
         // Preferences takes the settings, a null second argument and the two program paths given
         // here.
         return std::make_unique<frmPreferences>(
             t.settings, nullptr, AssociationPrograms{"/opt/dv/zephyd", "/opt/dv/frambly"});
     }},
};

} // namespace

TEST_P(ZephydWindowTeardown, NothingReachesTheWindowOnceItsDestructorRan)
{
    DestroyWithEachChildFocused();
}

// TeardownWindowName gives each instance its own name, so a failure names the window it was for.
INSTANTIATE_TEST_SUITE_P(Windows, ZephydWindowTeardown, testing::ValuesIn(kWindows),
                         testsupport::TeardownWindowName<Teardown>);
