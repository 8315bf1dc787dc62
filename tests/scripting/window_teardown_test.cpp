/*
 * Builds each script-editing and macro window from one shared Teardown fixture, then has the
 * fixture's DestroyWithEachChildFocused tear it down. kWindows pairs each window's name with a
 * factory that borrows the fixture's members by reference. The parameterised suite runs one test
 * per entry.
 */
#include "scripting/script_editor/frm_attributes.h"
#include "scripting/macro_tools/frm_autoscript.h"
#include "scripting/script_editor/frm_behaviour.h"
#include "scripting/script_editor/frm_class.h"
#include "scripting/macro_tools/frm_command_line_interface.h"
#include "scripting/script_editor/frm_script_editor.h"
#include "scripting/script_editor/frm_script_editor_options.h"
#include "scripting/script_editor/frm_stim.h"

#include "core/document/cob.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_teardown.h"

#include <gtest/gtest.h>

using namespace scripting;

namespace {

struct Teardown {
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    document::COB cob;
    GameInstallations games;
    ScriptEditorSettings settings;
    bool alwaysOnTop = false;
    // This fake macro sender clears the reply and returns true for any channel and text, so a
    // window that sends a macro always gets an empty success.
    MacroSender send = [](int, const QString&, QString& reply) {
        reply.clear();
        return true;
    };
    Teardown()
    {
        // The document is initialised, given type 2 and one new agent that is then selected, so
        // the auto-script window receives a document with a selected agent.
        cob.Initialise();
        cob.SetCOBType(2);
        cob.SetSelectedAgent(cob.AddAgent());
    }
};

class ScriptWindowTeardown : public testsupport::WindowTeardownTest<Teardown> {};

// Every factory passes nullptr where a parent is taken, so the returned unique_ptr is the window's
// only owner and the fixture decides when it is destroyed.
const testsupport::TeardownWindow<Teardown> kWindows[] = {
    {"frmScriptEditor",
     [](Teardown& t) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmScriptEditor>(ScriptEditorContext{nullptr, t.settings, 2, QString(), t.games});
     }},
    {"frmScriptEditorOptions",
     [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<frmScriptEditorOptions>(nullptr); }},
    {"frmAttributes", [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<frmAttributes>(nullptr, 2); }},
    {"frmBehaviour", [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<frmBehaviour>(nullptr); }},
    {"frmClass", [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<frmClass>(nullptr); }},
    {"frmStim", [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<frmStim>(nullptr, 2, t.games); }},
    {"frmAutoScript",
     [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<frmAutoScript>(t.cob, t.games, t.send); }},
    {"frmCommandLineInterface",
     [](Teardown& t) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmCommandLineInterface>(nullptr, t.alwaysOnTop, 1, QString(), t.send);
     }},
};

} // namespace

TEST_P(ScriptWindowTeardown, NothingReachesTheWindowOnceItsDestructorRan)
{
    DestroyWithEachChildFocused();
}

// TeardownWindowName turns each entry into the test's name, so a failure report names the window
// that failed.
INSTANTIATE_TEST_SUITE_P(Windows, ScriptWindowTeardown, testing::ValuesIn(kWindows),
                         testsupport::TeardownWindowName<Teardown>);
