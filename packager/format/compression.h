#pragma once

#include "zlib_api.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace packager {

// zlib's result codes that callers name.
inline constexpr int kZlibOk = 0;
inline constexpr int kZlibBufferError = -5;

// The room CompressData gives zlib: n x 1.1 + 12 bytes, rounded.
std::size_t CompressionCapacity(std::size_t sourceLength);

// One zlib stream (compress2, level 9) of all source bytes. Returns zlib's
// result; on success destination holds exactly the compressed bytes.
int CompressData(const ZlibApi& zlib, std::string_view source, std::string& destination);

// Decompresses into a destination of expectedLength bytes and cuts it to the
// length zlib produced. Returns zlib's result (-5 when the data do not fit);
// on failure the destination holds no meaningful bytes.
int DecompressData(const ZlibApi& zlib, std::string_view source, std::size_t expectedLength,
                   std::string& destination);

} // namespace packager
