#include "platform/qt/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, DocumentBytesBecomeTheCharactersTheUserSees)
{
    const QString text = platform::FromCp1252("caf\xE9 \x80" "5");
    EXPECT_EQ(text, QString::fromUtf8("café €5"));
    EXPECT_EQ(platform::ToCp1252(text), "caf\xE9 \x80" "5");
}

TEST(TextCodec, TypedCharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("a\xE6\x97\xA5" "b")), "a?b");
    EXPECT_EQ(platform::ToCp1252(QString::fromUcs4(U"\U0001F600")), "?");
}

TEST(TextCodec, Utf8PathsPassUnchanged)
{
    const std::string path = "/home/ren\xC3\xA9/bird.cob";
    EXPECT_EQ(platform::ToUtf8(platform::FromUtf8(path)), path);
}

} // namespace
