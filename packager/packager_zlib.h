#pragma once

#include "core/package/zlib_api.h"

namespace packager {

// zlib is loaded by name when a package is first built or opened; a library
// that cannot be loaded is said in a box, and the answer is nullptr.
const package::ZlibApi* Zlib();

} // namespace packager
