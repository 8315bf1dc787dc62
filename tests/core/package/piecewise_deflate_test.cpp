/*
 * Checks that CompressInPieces, which pulls input from a source callback and pushes output through
 * a room buffer to a sink, makes exactly the bytes that CompressData makes in one call. It does
 * this for inputs from empty to several megabytes, fed and drained in many piece and room sizes. A
 * second test checks that compression stops where the source or the sink returns false, and
 * reports which one failed.
 */
#include "core/package/compression.h"

#include "noise_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace package;

namespace {

using packagertest::Noise;

// Script text with runs of noise, as an add-on's files hold them.
std::string ScriptLike(std::size_t length)
{
    // Each step picks a word from the high bits of a linear congruential state. About one step in
    // 50 also adds 1 to 300 bytes of noise.
    static const char* words[] = {"scrp 2 13 5 1", "inst", "setv obv0 ", "anim [0123]", "endm\r\n", "doif "};
    std::string bytes;
    std::uint32_t seed = 7;
    while (bytes.size() < length) {
        seed = seed * 1664525u + 1013904223u;
        bytes += words[(seed >> 24) % 6];
        if ((seed >> 8) % 50 == 0)
            bytes += Noise(1 + (seed >> 20) % 300);
    }
    // The last word or noise run may overshoot, so the text is cut back to exactly length.
    bytes.resize(length);
    return bytes;
}

struct Input {
    const char* name;
    std::string bytes;
};

const std::vector<Input>& Inputs()
{
    static const std::vector<Input> inputs = {
        {"Empty", ""},
        {"OneByte", "x"},
        {"Small", "scrp endm\r\n"},
        {"Large", ScriptLike(3'000'000)},
        {"Incompressible", Noise(1'500'000)},
        {"Zeros", std::string(5'000'000, '\0')},
        {"ShortPatternRepeated", [] {
             std::string bytes;
             while (bytes.size() < 2'000'000)
                 bytes += "abcabcabd";
             return bytes;
         }()},
    };
    return inputs;
}

struct Feeding {
    const char* name;
    std::size_t pieceSize; // the bytes to compress, this many at a time
    std::size_t roomSize;  // the stream made, at most this many at a time; 0: the default
};

// The bytes given in pieces of pieceSize, the stream taken as made.
std::string InPieces(const std::string& bytes, const Feeding& feeding, PiecewiseResult& result,
                     std::size_t& largestPiece)
{
    // The sink gets its pieces through this buffer. A roomSize of 0 leaves it empty, which the
    // Feeding comment calls the default.
    std::string room(feeding.roomSize, '\0');
    std::string stream;
    std::size_t done = 0;
    result = CompressInPieces(
        LinkedZlib(),
        [&](std::string_view& piece) {
            // Once all bytes are given, take is 0, so any later call hands over an empty view.
            const std::size_t take = std::min(feeding.pieceSize, bytes.size() - done);
            piece = std::string_view(bytes).substr(done, take);
            done += take;
            return true;
        },
        room,
        [&](std::string_view piece) {
            // Tracked to check below that no output piece exceeds the room.
            largestPiece = std::max(largestPiece, piece.size());
            stream += piece;
            return true;
        });
    return stream;
}

TEST(PiecewiseDeflate, GivesCompress2sBytesHoweverTheInputIsCut)
{
    const std::vector<Feeding> feedings = {
        {"WholeAtOnce", SIZE_MAX, 0},       {"OneByteAtATime", 1, 0},      {"OddPieces", 4093, 0},
        {"AbovePieceSize", 300'001, 0},     {"TheBuildsPieces", kCompressionPieceSize, 0},
        {"TinyRoom", 65'536, 17},           {"OneByteRoom", 1000, 1},
    };
    for (const Input& input : Inputs()) {
        std::string expected;
        ASSERT_EQ(CompressData(LinkedZlib(), input.bytes, expected), kZlibOk) << input.name;
        for (const Feeding& feeding : feedings) {
            // Byte by byte only where it ends in reasonable time.
            if ((feeding.pieceSize == 1 || feeding.roomSize == 1) && input.bytes.size() > 100'000)
                continue;
            PiecewiseResult result;
            std::size_t largestPiece = 0;
            const std::string stream = InPieces(input.bytes, feeding, result, largestPiece);
            EXPECT_EQ(result.zlibResult, kZlibOk) << input.name << " " << feeding.name;
            EXPECT_FALSE(result.sourceFailed || result.sinkFailed);
            // EXPECT_TRUE on == keeps gtest from printing megabytes of stream on failure, and
            // prints only the two sizes.
            EXPECT_TRUE(stream == expected) << input.name << " fed " << feeding.name << ": " << stream.size()
                                            << " bytes made, compress2 makes " << expected.size();
            EXPECT_EQ(result.produced, expected.size()) << input.name << " " << feeding.name;
            // With the default room, output pieces stay within kCompressionPieceSize.
            EXPECT_LE(largestPiece, feeding.roomSize > 0 ? feeding.roomSize : kCompressionPieceSize);
        }
    }
}

TEST(PiecewiseDeflate, StopsWhereTheSourceOrTheSinkFails)
{
    const std::string bytes = Noise(1'000'000);
    std::string room;
    int given = 0;
    // Gives two 100000-byte pieces and then fails, well before the input ends.
    const auto source = [&](std::string_view& piece) {
        if (given == 2)
            return false;
        piece = std::string_view(bytes).substr(static_cast<std::size_t>(given++) * 100'000, 100'000);
        return true;
    };
    EXPECT_TRUE(CompressInPieces(LinkedZlib(), source, room, [](std::string_view) { return true; }).sourceFailed);

    std::string whole = bytes;
    // Hands over the whole input once and empty views after.
    const auto all = [&](std::string_view& piece) {
        piece = whole;
        whole.clear();
        return true;
    };
    int taken = 0;
    // The sink accepts its first piece and refuses the second. taken == 2 shows it is not called
    // again after refusing.
    const auto result = CompressInPieces(LinkedZlib(), all, room, [&](std::string_view) { return ++taken < 2; });
    EXPECT_TRUE(result.sinkFailed);
    EXPECT_EQ(taken, 2);
}

} // namespace
