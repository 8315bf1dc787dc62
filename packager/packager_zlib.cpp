/*
 * Gets the zlib interface; each failed load shows a box with the loader's error text.
 */
#include "packager_zlib.h"

#include "packager_messages.h"

#include <string>

namespace packager {

const package::ZlibApi* Zlib()
{
    std::string error;
    const package::ZlibApi* zlib = package::LoadedZlib(&error);
    if (zlib == nullptr)
        Say("libz.so.1 could not be loaded: " + error);
    return zlib;
}

} // namespace packager
