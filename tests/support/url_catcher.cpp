/*
 * Registers the Open slot for its scheme while it lives and unregisters it on destruction.
 */
#include "url_catcher.h"

#include <QDesktopServices>

namespace testsupport {

UrlCatcher::UrlCatcher(const QString& scheme) : scheme_(scheme)
{
    QDesktopServices::setUrlHandler(scheme_, this, "Open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(scheme_);
}

} // namespace testsupport
