/*
 * Builds each of the editor's windows from a factory in kWindows and runs the shared teardown
 * check, DestroyWithEachChildFocused, on every one. Each factory gets a Teardown. While it lives,
 * its message recorder and file dialog answerer stand in for the platform's boxes and dialogs, so
 * a window torn down mid-action opens nothing real.
 */
#include "sprite_file_editor/frm_animation.h"
#include "sprite_file_editor/frm_export.h"
#include "sprite_file_editor/frm_frambly.h"
#include "sprite_file_editor/frm_multiple_file_converter.h"
#include "sprite_file_editor/frm_preferences.h"

#include "frambly_window_fixture.h"
#include "window_teardown.h"

#include <gtest/gtest.h>

using namespace frambly;

namespace {

// What any factory may need. The recorder and answerer install themselves as handlers while they
// live. The settings and sprite are the values that frmPreferences and frmAnimation are built
// from.
struct Teardown {
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    FramblySettings settings;
    media::Sprite sprite = frambly_test::NumberedSprite(media::kSpriteTypeCreatures1, 4);
};

class FramblyWindowTeardown : public testsupport::WindowTeardownTest<Teardown> {};

const testsupport::TeardownWindow<Teardown> kWindows[] = {
    {"frmFrambly",
     [](Teardown&) -> std::unique_ptr<QWidget> {
         // frmFrambly opens the saved file through the -loadspr argument, as it would from a
         // command line, so the window is torn down with a document loaded.
         const std::string path = frambly_test::SavedSprite("fish.spr", media::kSpriteTypeCreatures1, 4);
         auto window = std::make_unique<frmFrambly>();
         window->Start({QStringLiteral("frambly"), QStringLiteral("-loadspr"), frambly_test::Q(path)});
         return window;
     }},
    {"frmExport", [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<frmExport>(nullptr); }},
    {"frmAnimation",
     [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<frmAnimation>(t.sprite, nullptr); }},
    {"frmMultipleFileConverter",
     [](Teardown&) -> std::unique_ptr<QWidget> { return std::make_unique<frmMultipleFileConverter>(nullptr); }},
    {"frmPreferences",
     [](Teardown& t) -> std::unique_ptr<QWidget> { return std::make_unique<frmPreferences>(t.settings, nullptr); }},
};

} // namespace

TEST_P(FramblyWindowTeardown, NothingReachesTheWindowOnceItsDestructorRan)
{
    DestroyWithEachChildFocused();
}

// One test case per entry of kWindows, each named by TeardownWindowName.
INSTANTIATE_TEST_SUITE_P(Windows, FramblyWindowTeardown, testing::ValuesIn(kWindows),
                         testsupport::TeardownWindowName<Teardown>);
