#pragma once

#include <QString>

namespace ui_common {

// The product's home page, a setting of the build.
QString HomePageAddress();
// Opens the home page with the desktop's handler; the result is not examined.
void OpenHomePage();

} // namespace ui_common
