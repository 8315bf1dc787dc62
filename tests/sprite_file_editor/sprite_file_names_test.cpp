#include "sprite_file_editor/sprite_file_names.h"

#include <gtest/gtest.h>

using namespace frambly;

namespace {
QString Q(const char* text) { return QString::fromUtf8(text); }
}

TEST(CommandLine, FindsTheSwitchInAnyCase)
{
    struct Case { const char* line; std::optional<const char*> path; };
    const Case cases[] = {
        {"-loadspr /tmp/a.spr", "/tmp/a.spr"},
        {"-LOADSPR /tmp/a b.spr", "/tmp/a b.spr"},
        {"-loads16 /tmp/a.s16", "/tmp/a.s16"},
        {"-loads16 /x.s16 -loadspr /y.spr", "/y.spr"}, // -loadspr wins
        {"-loadspr \"/tmp/a.spr\"", "\"/tmp/a.spr\""},  // quotes stay
        {"/tmp/a.spr", std::nullopt},
        {"", std::nullopt},
        {"-loadspr", ""},
    };
    for (const Case& c : cases) {
        const auto path = SpritePathFromCommandLine(Q(c.line));
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.line;
        if (path) {
            EXPECT_EQ(*path, Q(*c.path)) << c.line;
        }
    }
    EXPECT_EQ(CommandLineOf({Q("frambly"), Q("-loads16"), Q("/a b.s16")}), Q("-loads16 /a b.s16"));
}

TEST(SpriteFileNames, ReaderByTheLastThreeLetters)
{
    EXPECT_EQ(SpriteFileKindOf(Q("/a/b.SPR")), SpriteFileKind::Spr);
    EXPECT_EQ(SpriteFileKindOf(Q("b.s16")), SpriteFileKind::S16);
    EXPECT_EQ(SpriteFileKindOf(Q("\"b.s16\"")), SpriteFileKind::None);
    EXPECT_EQ(SpriteFileKindOf(Q("b.bmp")), SpriteFileKind::None);
}

TEST(SpriteFileNames, WindowTitle)
{
    EXPECT_EQ(WindowTitleFor(QString(), false), Q("Frambly - [Untitled]"));
    EXPECT_EQ(WindowTitleFor(QString(), true), Q("Frambly - [Untitled*]"));
    EXPECT_EQ(WindowTitleFor(Q("/home/x/fish.s16"), true), Q("Frambly - [fish.s16*]"));
    EXPECT_EQ(WindowTitleFor(Q("C:\\Sprites\\fish.spr"), false), Q("Frambly - [fish.spr]"));
}

TEST(SpriteFileNames, ExtensionsOnSaveAndConversion)
{
    EXPECT_EQ(WithTypeExtension(Q("/a/fish"), 1), Q("/a/fish.spr"));
    EXPECT_EQ(WithTypeExtension(Q("/a/fish"), 3), Q("/a/fish.s16"));
    EXPECT_EQ(WithTypeExtension(Q("/a/fish.s16"), 1), Q("/a/fish.s16"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fish.s16"), 1), Q("/a/fish.spr"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fish.SPR"), 2), Q("/a/fish.s16"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fishspr"), 2), Q("/a/fishspr"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fish.bmp"), 2), Q("/a/fish.bmp"));
}
