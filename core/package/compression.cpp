#include "compression.h"

#include <algorithm>

namespace package {

std::size_t CompressionCapacity(std::size_t sourceLength)
{
    return (sourceLength * 11 + 125) / 10;
}

int CompressData(const ZlibApi& zlib, std::string_view source, std::string& destination)
{
    std::string buffer(CompressionCapacity(source.size()), '\0');
    unsigned long length = buffer.size();
    const int result = zlib.compress2(reinterpret_cast<unsigned char*>(buffer.data()), &length,
                                      reinterpret_cast<const unsigned char*>(source.data()),
                                      source.size(), 9);
    if (result != kZlibOk)
        return result;
    buffer.resize(length);
    destination = std::move(buffer);
    return kZlibOk;
}

int DecompressData(const ZlibApi& zlib, std::string_view source, std::size_t expectedLength,
                   std::string& destination, std::size_t* consumed)
{
    // Into the destination's own room: a buffer used for one file after another
    // is not allocated and touched anew each time.
    destination.resize(expectedLength);
    unsigned long length = destination.size();
    // zlib refuses a null destination even for no room at all.
    unsigned char spare = 0;
    unsigned char* target = destination.empty() ? &spare : reinterpret_cast<unsigned char*>(destination.data());
    unsigned long taken = source.size();
    const int result = zlib.uncompress2(target, &length, reinterpret_cast<const unsigned char*>(source.data()), &taken);
    if (result != kZlibOk)
        return result;
    destination.resize(length);
    if (consumed != nullptr)
        *consumed = taken;
    return kZlibOk;
}

namespace {

// Points zlib at the next piece of source; false when the source failed.
bool TakeNextPiece(const PieceSource& source, z_stream& stream)
{
    std::string_view piece;
    if (!source(piece))
        return false;
    // zlib only reads through next_in, which it declares without const.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream.avail_in = static_cast<uInt>(piece.size());
    return true;
}

// The bytes zlib made in room since it was last given it go to the sink.
bool HandOn(const z_stream& stream, const std::string& room, const PieceSink& sink)
{
    const auto made = static_cast<std::size_t>(stream.next_out - reinterpret_cast<const Bytef*>(room.data()));
    return made == 0 || sink(std::string_view(room.data(), made));
}

// zlib's uncompress2, step by step: its output is handed on whenever a piece
// is full, and the next stored bytes are read whenever zlib has used the last.
class PiecewiseInflate {
public:
    PiecewiseInflate(const ZlibApi& zlib, std::size_t expectedLength, std::string& room)
        : zlib_(zlib), left_(expectedLength), room_(room)
    {
        room_.resize(std::min(expectedLength, kPieceSize));
    }
    ~PiecewiseInflate()
    {
        if (started_)
            zlib_.inflateEnd(&stream_);
    }
    PiecewiseInflate(const PiecewiseInflate&) = delete;
    PiecewiseInflate& operator=(const PiecewiseInflate&) = delete;

    PiecewiseResult Run(const PieceSource& source, const PieceSink& sink)
    {
        PiecewiseResult result;
        const int started = zlib_.inflateInit_(&stream_, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
        if (started != Z_OK) {
            result.zlibResult = started;
            return result;
        }
        started_ = true;
        stream_.next_out = Room();
        stream_.avail_out = 0;
        int step = Z_OK;
        do {
            if (stream_.avail_out == 0) {
                if (!HandOn(stream_, room_, sink))
                    return Sunk(result);
                const std::size_t give = std::min(left_, room_.size());
                stream_.next_out = Room();
                stream_.avail_out = static_cast<uInt>(give);
                left_ -= give;
            }
            if (stream_.avail_in == 0 && !TakeNextPiece(source, stream_)) {
                result.sourceFailed = true;
                return result;
            }
            step = zlib_.inflate(&stream_, Z_NO_FLUSH);
        } while (step == Z_OK);
        if (step == Z_STREAM_END && !HandOn(stream_, room_, sink))
            return Sunk(result);
        // The codes uncompress2 gives for the same ends.
        result.zlibResult = step == Z_STREAM_END                                   ? Z_OK
                            : step == Z_NEED_DICT                                  ? Z_DATA_ERROR
                            : step == Z_BUF_ERROR && left_ + stream_.avail_out > 0 ? Z_DATA_ERROR
                                                                                   : step;
        result.produced = static_cast<std::size_t>(stream_.total_out);
        result.consumed = static_cast<std::size_t>(stream_.total_in);
        return result;
    }

private:
    Bytef* Room() { return reinterpret_cast<Bytef*>(room_.data()); }

    static PiecewiseResult Sunk(PiecewiseResult result)
    {
        result.sinkFailed = true;
        return result;
    }

    const ZlibApi& zlib_;
    std::size_t left_; // room not yet handed to zlib
    std::string& room_;
    z_stream stream_ {};
    bool started_ = false;
};

// compress2, step by step: deflate at level 9 with zlib's other settings as
// compress2 has them, fed with Z_NO_FLUSH until the source ends and then
// finished, so the stream does not depend on where the pieces were cut.
class PiecewiseDeflate {
public:
    PiecewiseDeflate(const ZlibApi& zlib, std::string& room) : zlib_(zlib), room_(room)
    {
        if (room_.empty())
            room_.resize(kCompressionPieceSize);
    }
    ~PiecewiseDeflate()
    {
        if (started_)
            zlib_.deflateEnd(&stream_);
    }
    PiecewiseDeflate(const PiecewiseDeflate&) = delete;
    PiecewiseDeflate& operator=(const PiecewiseDeflate&) = delete;

    PiecewiseResult Run(const PieceSource& source, const PieceSink& sink)
    {
        PiecewiseResult result;
        const int started = zlib_.deflateInit_(&stream_, 9, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
        if (started != Z_OK) {
            result.zlibResult = started;
            return result;
        }
        started_ = true;
        GiveRoom();
        bool finishing = false;
        int step = Z_OK;
        do {
            if (!finishing && stream_.avail_in == 0) {
                if (!TakeNextPiece(source, stream_)) {
                    result.sourceFailed = true;
                    return result;
                }
                finishing = stream_.avail_in == 0;
            }
            step = zlib_.deflate(&stream_, finishing ? Z_FINISH : Z_NO_FLUSH);
            if (step != Z_OK && step != Z_STREAM_END) {
                result.zlibResult = step;
                return result;
            }
            if (stream_.avail_out == 0 || step == Z_STREAM_END) {
                if (!HandOn(stream_, room_, sink)) {
                    result.sinkFailed = true;
                    return result;
                }
                GiveRoom();
            }
        } while (step != Z_STREAM_END);
        result.produced = static_cast<std::size_t>(stream_.total_out);
        return result;
    }

private:
    Bytef* Room() { return reinterpret_cast<Bytef*>(room_.data()); }

    void GiveRoom()
    {
        stream_.next_out = Room();
        stream_.avail_out = static_cast<uInt>(room_.size());
    }

    const ZlibApi& zlib_;
    std::string& room_;
    z_stream stream_ {};
    bool started_ = false;
};

} // namespace

PiecewiseResult CompressInPieces(const ZlibApi& zlib, const PieceSource& source, std::string& room,
                                 const PieceSink& sink)
{
    PiecewiseDeflate deflate(zlib, room);
    return deflate.Run(source, sink);
}

PiecewiseResult DecompressInPieces(const ZlibApi& zlib, const PieceSource& source, std::size_t expectedLength,
                                   std::string& room, const PieceSink& sink)
{
    PiecewiseInflate inflate(zlib, expectedLength, room);
    return inflate.Run(source, sink);
}

} // namespace package
