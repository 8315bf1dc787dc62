/*
 * Checks that DecompressInPieces gives the same results as the one-shot DecompressData: the same
 * result code, output, produced count and consumed count. DecompressInPieces pulls stored bytes
 * from a source callback and hands its output to a sink callback. Mixed builds partly compressible
 * data, Stream and WithDictionary turn it into zlib streams, and InPieces drives the piecewise
 * call with slices of a chosen size while recording the output. The second test checks that a
 * refusing sink or an exhausted source stops the run and sets the matching failure flag.
 */
#include "core/package/compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

using namespace package;

namespace {

// Fills the string in alternating 4096-byte blocks. Blocks with an even i / 4096 repeat a
// ten-character text and compress well. Odd blocks take the top byte of a 32-bit seed stepped by a
// multiply-and-add with wraparound, so they barely compress; index 4096 is the first such byte.
// The fixed seed makes every run produce the same bytes.
std::string Mixed(std::size_t length)
{
    std::string bytes(length, '\0');
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = (i / 4096) % 2 ? static_cast<char>(seed >> 24) : static_cast<char>("scrp endm "[i % 10]);
    }
    return bytes;
}

std::string Stream(const std::string& bytes)
{
    std::string stream;
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_EQ(CompressData(LinkedZlib(), bytes, stream), kZlibOk);
    return stream;
}

std::string WithDictionary(const std::string& bytes)
{
    z_stream stream {};
    deflateInit(&stream, 9);
    // The preset dictionary marks the stream's header as needing one. The case built from this
    // checks that the piecewise path reports the same code as DecompressData when no dictionary is
    // given.
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>("scrp"), 4);
    // Room beyond CompressionCapacity covers the dictionary identifier in the header, so a single
    // Z_FINISH call can end the stream.
    std::string out(CompressionCapacity(bytes.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // total_out counts every byte deflate wrote, so the string is cut to the stream's exact
    // length.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Holds what one InPieces run yields: the piecewise result, all output joined in order, and the
// size of the largest piece the sink received.
struct Inflated {
    PiecewiseResult result;
    std::string bytes;
    std::size_t largestPiece = 0;
};

// The stored bytes handed over in pieces of pieceSize.
Inflated InPieces(const std::string& stored, std::size_t expected, std::size_t pieceSize)
{
    Inflated out;
    std::size_t done = 0;
    std::string room;
    out.result = DecompressInPieces(
        LinkedZlib(),
        [&](std::string_view& piece) {
            // Once done reaches the end, substr returns an empty view and the source still reports
            // success. Running out of input is therefore left to the decompressor to judge and
            // never shows up as a source failure.
            piece = std::string_view(stored).substr(done, pieceSize);
            done += piece.size();
            return true;
        },
        expected, room,
        [&](std::string_view piece) {
            out.bytes.append(piece);
            out.largestPiece = std::max(out.largestPiece, piece.size());
            return true;
        });
    return out;
}

} // namespace

// Whatever the stored bytes and the stated size, the result is uncompress2's:
// the same code, and for a whole stream the same bytes, in pieces no larger
// than kPieceSize, however the stored bytes arrive.
TEST(PiecewiseInflate, GivesWhatUncompressGives)
{
    const std::string small = "0123456789";
    // 3 * kPieceSize + 5 gives three full output pieces and a five-byte tail, while even ends
    // exactly on a piece boundary.
    const std::string large = Mixed(3 * kPieceSize + 5);
    const std::string even = Mixed(2 * kPieceSize);
    std::string corrupt = Stream(large);
    // XOR with 0x55 flips four bits of the middle byte, damaging the stream part way through its
    // data.
    corrupt[corrupt.size() / 2] ^= 0x55;
    const std::string whole = Stream(large);
    struct Case {
        const char* what;
        std::string stored;
        std::size_t expected;
    };
    // The stated size is the output room: one byte or a whole piece short leaves too little, and
    // 100 more leaves spare. With trailing bytes after a complete stream, the consumed count shows
    // how much input belonged to the stream.
    const Case cases[] = {
        {"a small file", Stream(small), small.size()},
        {"a file of several pieces", whole, large.size()},
        {"a file of whole pieces", Stream(even), even.size()},
        {"a size one short", whole, large.size() - 1},
        {"a size a piece short", whole, large.size() - kPieceSize},
        {"a size beyond the stream", whole, large.size() + 100},
        {"a stream cut in its data", whole.substr(0, whole.size() / 2), large.size()},
        {"a stream cut in its check", whole.substr(0, whole.size() - 2), large.size()},
        {"a stream cut in its check, size beyond", whole.substr(0, whole.size() - 2), large.size() + 1},
        {"a damaged byte", corrupt, large.size()},
        {"bytes after the stream", whole + "trailing", large.size()},
        {"a stream that needs a dictionary", WithDictionary(small), small.size()},
        {"no stream at all", std::string(), small.size()},
        {"not a stream", "junk", small.size()},
    };
    for (const auto& c : cases) {
        std::string expected;
        std::size_t consumed = 0;
        // The one-shot call is the reference; its code, output and consumed count are what every
        // piece size must reproduce.
        const int code = DecompressData(LinkedZlib(), c.stored, c.expected, expected, &consumed);
        // 1 << 30 hands over the whole stream at once, 65536 hands it over in a few slices, and 7
        // makes the decompressor resume inside blocks and inside the final check many times.
        for (const std::size_t pieceSize : {std::size_t{1} << 30, std::size_t{65536}, std::size_t{7}}) {
            // Seven-byte slices of a stream over 100000 bytes would take more than 14000 source
            // calls, so those runs are skipped to keep the test short.
            if (pieceSize == 7 && c.stored.size() > 100000)
                continue;
            const Inflated got = InPieces(c.stored, c.expected, pieceSize);
            // Neither callback in InPieces ever refuses, so no case may report a source or sink
            // failure.
            EXPECT_FALSE(got.result.sourceFailed || got.result.sinkFailed) << c.what;
            EXPECT_EQ(got.result.zlibResult, code) << c.what << ", pieces of " << pieceSize;
            if (code == kZlibOk) {
                EXPECT_EQ(got.result.produced, expected.size()) << c.what;
                EXPECT_EQ(got.result.consumed, consumed) << c.what;
                EXPECT_TRUE(got.bytes == expected) << c.what;
                // Each sink call is bounded by kPieceSize, even when the whole stream arrives in
                // one source piece.
                EXPECT_LE(got.largestPiece, kPieceSize) << c.what;
            }
        }
    }
}

TEST(PiecewiseInflate, StopsWhenTheSourceOrTheSinkFails)
{
    const std::string large = Mixed(3 * kPieceSize);
    const std::string stored = Stream(large);
    std::string room;
    int piecesTaken = 0;
    // The source returns the whole stream on every call. The sink accepts the first piece and
    // refuses the second, because ++piecesTaken gives 1 and then 2, and 2 < 2 is false. Output of
    // 3 * kPieceSize means at least three pieces are waiting, so a count of exactly 2 shows
    // nothing was handed on after the refusal.
    const auto sunk = DecompressInPieces(
        LinkedZlib(),
        [&](std::string_view& piece) {
            piece = stored;
            return true;
        },
        large.size(), room, [&](std::string_view) { return ++piecesTaken < 2; });
    EXPECT_TRUE(sunk.sinkFailed);
    EXPECT_EQ(piecesTaken, 2) << "nothing is handed on after a refusal";

    bool given = false;
    // The source gives only the first 100 bytes and then refuses, long before the stream ends, so
    // the run must stop with sourceFailed set.
    const auto unread = DecompressInPieces(
        LinkedZlib(),
        [&](std::string_view& piece) {
            if (given)
                return false;
            piece = std::string_view(stored).substr(0, 100);
            given = true;
            return true;
        },
        large.size(), room, [](std::string_view) { return true; });
    EXPECT_TRUE(unread.sourceFailed);
}
