#include "core/ui_common/home_page.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(OpenHomePage, OpensTheAddressOfTheBuildWithTheDesktopsHandler)
{
    const QUrl address(ui_common::HomePageAddress());
    ASSERT_TRUE(address.isValid());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(address.scheme(), &catcher, "Open");
    ui_common::OpenHomePage();
    QDesktopServices::unsetUrlHandler(address.scheme());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), address);
}

} // namespace

#include "home_page_test.moc"
