#pragma once

#include "zlib_api.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace package {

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
// on failure the destination holds no meaningful bytes. consumed, when given,
// counts the source bytes the stream took: zlib stops at the stream's end.
int DecompressData(const ZlibApi& zlib, std::string_view source, std::size_t expectedLength,
                   std::string& destination, std::size_t* consumed = nullptr);

// Large files are taken out in pieces of this size, so that memory holds a
// piece of each file, never the file.
inline constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// Gives the next stored bytes, empty at their end; false when they cannot be read.
using PieceSource = std::function<bool(std::string_view& piece)>;
// Takes the next bytes made; false when it can take no more.
using PieceSink = std::function<bool(std::string_view piece)>;

struct PiecewiseResult {
    int zlibResult = kZlibOk;
    std::size_t produced = 0;  // the bytes made, when zlibResult is kZlibOk
    std::size_t consumed = 0;  // the source bytes the stream took, when zlibResult is kZlibOk
    bool sourceFailed = false; // the source could not be read; zlibResult means nothing then
    bool sinkFailed = false;   // the sink took no more; zlibResult means nothing then
};

// Files are read and compressed in pieces of this size: a build's memory
// holds a piece or two for each core, never a file.
inline constexpr std::size_t kCompressionPieceSize = std::size_t{256} << 10;

// CompressData in pieces: the bytes to compress come from source, a piece at
// a time until it gives an empty one, and the one zlib stream they make goes
// to sink a piece at a time, each at most room's size (kCompressionPieceSize
// when room is empty). The stream is byte for byte the one CompressData makes
// of the same bytes at once, however they are cut into pieces; produced counts
// its bytes.
PiecewiseResult CompressInPieces(const ZlibApi& zlib, const PieceSource& source, std::string& room,
                                 const PieceSink& sink);

// DecompressData in pieces: the stored bytes come from source and what they
// make goes to sink, a piece of at most kPieceSize at a time through room.
// The results are those of DecompressData (zlib's uncompress2) for the same
// bytes and expectedLength, which must be above 0; the pieces given to sink
// before a failure are not to be kept.
PiecewiseResult DecompressInPieces(const ZlibApi& zlib, const PieceSource& source, std::size_t expectedLength,
                                   std::string& room, const PieceSink& sink);

} // namespace package
