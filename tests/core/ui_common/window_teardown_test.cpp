/*
 * Destroys an about box with the focus on each of its children in turn, through the shared
 * teardown helper.
 */
#include "core/ui_common/frm_about.h"

#include "window_teardown.h"

#include <gtest/gtest.h>

TEST(AboutBoxWindowTeardown, NothingReachesTheBoxOnceItsDestructorRan)
{
    testsupport::DestroyWithTheFocusOnEachChild([] {
        return std::make_unique<ui_common::frmAbout>(QStringLiteral("Zephyd"), ui_common::ProgramVersion{1, 5});
    });
}
