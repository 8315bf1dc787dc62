/*
 * Reads the home page address from a build setting and hands it to the desktop's URL handler.
 */
#include "home_page.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui_common {

QString HomePageAddress()
{
    return QString::fromUtf8(DROVANE_HOME_PAGE_ADDRESS);
}

void OpenHomePage()
{
    QDesktopServices::openUrl(QUrl(HomePageAddress()));
}

} // namespace ui_common
