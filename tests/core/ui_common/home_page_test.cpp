/*
 * Checks that opening the homepage hands the build's address, which must be a valid URL, to the
 * handler for its scheme.
 */
#include "core/ui_common/home_page.h"
#include "url_catcher.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenHomePage, OpensTheAddressOfTheBuildWithTheDesktopsHandler)
{
    const QUrl address(ui_common::HomePageAddress());
    ASSERT_TRUE(address.isValid());
    testsupport::UrlCatcher catcher(address.scheme());
    ui_common::OpenHomePage();
    EXPECT_EQ(catcher.Opened(), QList<QUrl>{address});
}

} // namespace
