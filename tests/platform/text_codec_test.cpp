/*
 * Checks the conversions between Qt strings and Windows-1252 bytes, and UTF-8 paths passed through
 * QString. Characters that Windows-1252 cannot hold become "?" on the way out, and
 * FirstCharacterOutsideCp1252 names the first of them.
 */
#include "platform/qt/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, DocumentBytesBecomeTheCharactersTheUserSees)
{
    // The literal is split after \x80 so that the "5" is not read as another hex digit of the
    // escape.
    const QString text = platform::FromCp1252("caf\xE9 \x80" "5");
    EXPECT_EQ(text, QString::fromUtf8("café €5"));
    EXPECT_EQ(platform::ToCp1252(text), "caf\xE9 \x80" "5");
}

TEST(TextCodec, TypedCharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The CJK character takes three UTF-8 bytes and still becomes a single "?".
    EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("a\xE6\x97\xA5" "b")), "a?b");
    // A character beyond the first plane is two UTF-16 units in a QString, yet it becomes a single
    // "?".
    EXPECT_EQ(platform::ToCp1252(QString::fromUcs4(U"\U0001F600")), "?");
}

TEST(TextCodec, FindsTheFirstCharacterTheCodePageCannotHold)
{
    const std::pair<const char*, std::optional<char32_t>> cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC \xC5\xA0", std::nullopt},       // é, € and Š have their bytes
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", U'\u0141'},                // Ł before ź
        {"a\xE6\x97\xA5", U'\u65E5'},                                   // a CJK character
        {"\xF0\x9F\x98\x80", U'\U0001F600'},                           // beyond the first plane
        {"", std::nullopt}};
    // The result is the whole code point, so the last non-empty case yields one char32_t and not a
    // surrogate half; an empty string has none.
    for (const auto& [text, first] : cases)
        EXPECT_EQ(platform::FirstCharacterOutsideCp1252(QString::fromUtf8(text)), first) << text;
}

TEST(TextCodec, Utf8PathsPassUnchanged)
{
    const std::string path = "/home/ren\xC3\xA9/bird.cob";
    EXPECT_EQ(platform::ToUtf8(platform::FromUtf8(path)), path);
}

} // namespace
