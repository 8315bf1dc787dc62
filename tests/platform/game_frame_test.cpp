/*
 * Checks the game link's framing and reply text. Fields encoded into a frame come back intact
 * through GameFrameReader however the bytes arrive. Encoding refuses more than kMaxGameFrameBytes
 * of payload, and a damaged frame leaves the reader broken for good. DecodeGameReply reads
 * Windows-1252 bytes and drops a trailing run of NUL, CR and LF.
 */
#include "platform/qt/game_frame.h"
#include "platform/qt/game_reply.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

TEST(GameFrame, FieldsSurviveTheRoundTripEvenDeliveredByteByByte)
{
    // The last field holds a NUL and a 0xFF byte, which survive only because the string is given
    // its length of 4 explicitly.
    const GameFrame fields{"7", "poke", "", std::string("a\0b\xFF", 4)};
    const auto frame = EncodeGameFrame(fields);
    ASSERT_TRUE(frame);
    GameFrameReader reader;
    // All bytes but the last go in one at a time, and Next must hold back until the frame is
    // whole.
    for (std::size_t i = 0; i + 1 < frame->size(); ++i) {
        reader.Append(frame->substr(i, 1));
        ASSERT_FALSE(reader.Next()) << "no frame before its last byte";
    }
    reader.Append(frame->substr(frame->size() - 1));
    EXPECT_EQ(reader.Next(), fields);
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.Broken());
}

TEST(GameFrame, TwoFramesInOneDeliveryComeOutInOrder)
{
    GameFrameReader reader;
    reader.Append(*EncodeGameFrame({"1", "ack"}) + *EncodeGameFrame({"2", "data", "x"}));
    EXPECT_EQ(reader.Next(), (GameFrame{"1", "ack"}));
    EXPECT_EQ(reader.Next(), (GameFrame{"2", "data", "x"}));
}

TEST(GameFrame, TheWriterRefusesWhatIsTooLongForOneFrame)
{
    // Each field costs 4 bytes of length plus its own bytes. One field of kMax - 4 bytes fills the
    // payload exactly, kMax - 3 is one byte over, and two halves cost kMax + 8.
    EXPECT_TRUE(EncodeGameFrame({std::string(kMaxGameFrameBytes - 4, 'x')}));
    EXPECT_FALSE(EncodeGameFrame({std::string(kMaxGameFrameBytes - 3, 'x')}));
    EXPECT_FALSE(EncodeGameFrame({std::string(kMaxGameFrameBytes / 2, 'x'), std::string(kMaxGameFrameBytes / 2, 'x')}));
    // The size alone, as a sender checks it before it encodes.
    EXPECT_EQ(platform::GameFramePayloadBytes({"answer", ""}), std::optional<std::size_t>(14));
    // {"answer", ""} counts as 4 + 6 + 4 + 0 = 14, so one field of kMax - 4 bytes counts exactly
    // kMax.
    EXPECT_EQ(platform::GameFramePayloadBytes({std::string(kMaxGameFrameBytes - 4, 'x')}),
              std::optional<std::size_t>(kMaxGameFrameBytes));
    EXPECT_FALSE(platform::GameFramePayloadBytes({std::string(kMaxGameFrameBytes - 3, 'x')}));
}

TEST(GameFrame, TheReaderRefusesDamagedFramesAndStaysRefusing)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a length past the bound", Bytes({0x01, 0x00, 0x10, 0x00})},
        {"the largest length", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"a field running past its frame", Bytes({0x05, 0, 0, 0, 0x09, 0, 0, 0, 'x'})},
        {"a field length cut short", Bytes({0x02, 0, 0, 0, 0x01, 0})},
    };
    for (const auto& c : cases) {
        GameFrameReader reader;
        reader.Append(c.bytes);
        EXPECT_FALSE(reader.Next()) << c.name;
        EXPECT_TRUE(reader.Broken()) << c.name;
        // Once a damaged frame has been seen, even a well-formed frame appended afterwards yields
        // nothing.
        reader.Append(*EncodeGameFrame({"1", "ack"}));
        EXPECT_FALSE(reader.Next()) << c.name << ": nothing after it is trusted";
    }
}

TEST(GameFrameReply, IsWindows1252WithoutTrailingNulCrAndLf)
{
    struct Case {
        std::string bytes;
        QString text;
    };
    const Case cases[] = {
        {std::string("wait 10,endm\0", 13), QStringLiteral("wait 10,endm")},
        {std::string("2 3 \r\n\0\0", 8), QStringLiteral("2 3 ")},
        {"\n\r\n", QString()},
        {std::string("a\0b", 3), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"\r\nx", QStringLiteral("\r\nx")},
        {"caf\xE9 \x80", QStringLiteral("caf\u00e9 \u20ac")},
    };
    // Only NUL, CR and LF at the end are dropped, while a NUL inside the text or a CR LF at its
    // start stays. 0x80 reads as the euro sign, as Windows-1252 maps it.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeGameReply(c.bytes), c.text) << c.bytes;
}

} // namespace
} // namespace platform
