/*
 * Fills the zlib table with the functions linked into the program, built once on first call.
 */
#include "zlib_api.h"

#include <zlib.h>

namespace package {

const ZlibApi& LinkedZlib()
{
    static const ZlibApi api{&::compress2,  &::uncompress2,  &::deflateInit_, &::deflate,
                             &::deflateEnd, &::inflateInit_, &::inflate,      &::inflateEnd};
    return api;
}

} // namespace package
