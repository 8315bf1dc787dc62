/*
 * Checks the byte reader in two ways. First, little-endian reads of signed and unsigned 8, 16 and
 * 32 bit numbers. Second, a read, skip or text read that does not fit fails, leaving both the
 * position and the output variable unchanged.
 */
#include "core/bytes/byte_reader.h"

#include <gtest/gtest.h>

namespace {

using core::ByteReader;

TEST(ByteReader, ReadsLittleEndianNumbersOfEveryWidth)
{
    // There are 1 + 2 + 2 + 4 + 4 = 13 bytes, so the five reads end exactly at the end.
    const std::string bytes("\x01\x34\x12\xFE\xFF\x78\x56\x34\x12\xFF\xFF\xFF\xFF", 13);
    ByteReader in(bytes);
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int32_t i32 = 0;
    ASSERT_TRUE(in.ReadU8(u8) && in.ReadU16(u16) && in.ReadI16(i16) && in.ReadU32(u32) && in.ReadI32(i32));
    EXPECT_EQ(u8, 1);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(i32, -1);
    EXPECT_TRUE(in.AtEnd());
}

TEST(ByteReader, AReadThatDoesNotFitReadsNothingAndStays)
{
    const std::string bytes("ab\0c", 4);
    // The reader starts at offset 1, so 3 bytes remain. A 4-byte number and a 5-byte read or skip
    // must all fail.
    ByteReader in(bytes, 1);
    std::uint32_t u32 = 7;
    std::string_view view;
    EXPECT_FALSE(in.ReadU32(u32));
    EXPECT_EQ(u32, 7u);
    EXPECT_FALSE(in.ReadBytes(5, view));
    EXPECT_FALSE(in.Skip(5));
    EXPECT_EQ(in.Position(), 1u);

    std::string text;
    ASSERT_TRUE(in.ReadZeroTerminated(text));
    EXPECT_EQ(text, "b");
    // The failed text read still leaves the position at 3, after the zero byte, so the last byte
    // can still be read.
    EXPECT_FALSE(in.ReadZeroTerminated(text)) << "no zero byte follows";
    EXPECT_EQ(in.Position(), 3u);
    ASSERT_TRUE(in.ReadBytes(1, view));
    EXPECT_EQ(view, "c");

    EXPECT_EQ(ByteReader(bytes, 99).Remaining(), 0u) << "a start past the end starts at the end";
    EXPECT_FALSE(ByteReader(std::string_view()).ReadZeroTerminated(text)) << "nothing to read";
}

} // namespace
