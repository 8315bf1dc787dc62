/*
 * A title counts only if some character in it is not a space; an empty one does not.
 */
#include "package_title.h"

namespace packager {

bool HasTitle(const std::string& title)
{
    return title.find_first_not_of(' ') != std::string::npos;
}

} // namespace packager
