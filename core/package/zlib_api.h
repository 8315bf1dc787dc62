#pragma once

#include <string>

#include <zlib.h>

namespace package {

// The zlib calls a package needs: the two whole-buffer ones (uncompress2
// tells how much of its source the stream took), the streaming
// deflate that compresses large files as they are read and the streaming
// inflate that takes them out in pieces. The installer links zlib in
// (LinkedZlib); the builder loads it by name when it first needs it
// (LoadedZlib), so a missing library only stops the commands that need it.
struct ZlibApi {
    int (*compress2)(unsigned char* destination, unsigned long* destinationLength,
                     const unsigned char* source, unsigned long sourceLength, int level) = nullptr;
    int (*uncompress2)(unsigned char* destination, unsigned long* destinationLength,
                       const unsigned char* source, unsigned long* sourceLength) = nullptr;
    int (*deflateInit_)(z_streamp stream, int level, const char* version, int streamSize) = nullptr;
    int (*deflate)(z_streamp stream, int flush) = nullptr;
    int (*deflateEnd)(z_streamp stream) = nullptr;
    int (*inflateInit_)(z_streamp stream, const char* version, int streamSize) = nullptr;
    int (*inflate)(z_streamp stream, int flush) = nullptr;
    int (*inflateEnd)(z_streamp stream) = nullptr;
};

const ZlibApi& LinkedZlib();

// Loads "libz.so.1" once per process; null when it cannot be loaded, with the
// loader's text in error.
const ZlibApi* LoadedZlib(std::string* error = nullptr);

} // namespace package
