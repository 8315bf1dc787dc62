/*
 * Destroys a freshly built packager window with the focus on each of its children in turn, while
 * the test helpers record message boxes and answer file dialogs.
 */
#include "packager/frm_packager.h"

#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_teardown.h"

#include <gtest/gtest.h>

TEST(ParcelonWindowTeardown, NothingReachesTheWindowOnceItsDestructorRan)
{
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    testsupport::DestroyWithTheFocusOnEachChild([] { return std::make_unique<packager::frmPackager>(); });
}
