/*
 * Binds the linked zlib's compress2 and uncompress into one shared table.
 */
#include "zlib_api.h"

#include <zlib.h>

namespace packager {

const ZlibApi& LinkedZlib()
{
    static const ZlibApi api{&::compress2, &::uncompress};
    return api;
}

} // namespace packager
