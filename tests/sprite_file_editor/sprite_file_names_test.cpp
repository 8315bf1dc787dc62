/*
 * Tests the file-name helpers. They cover taking the sprite path from command-line arguments,
 * telling the reader type from a name's last letters, building the window title from a path and a
 * changed flag, and adding or swapping type extensions on save and conversion.
 */
#include "sprite_file_editor/sprite_file_names.h"

#include <gtest/gtest.h>

using namespace frambly;

namespace {
// Builds a QString from UTF-8 text.
QString Q(const char* text) { return QString::fromUtf8(text); }
}

TEST(SpriteFileNamesCommandLine, TheSwitchIsAnArgumentOfItsOwnInAnyCase)
{
    struct Case {
        QStringList arguments; // the program first
        std::optional<const char*> path;
    };
    // The switch matches in any case only as a whole argument after the program's own, and the
    // path is the next argument. A switch with nothing after it gives an empty path rather than
    // none. A lone quote mark stays, since it is no pair.
    const Case cases[] = {
        {{Q("frambly"), Q("-loadspr"), Q("/tmp/a.spr")}, "/tmp/a.spr"},
        {{Q("frambly"), Q("-LOADSPR"), Q("/tmp/a b.spr")}, "/tmp/a b.spr"},
        {{Q("frambly"), Q("-loads16"), Q("/art/old-LoadSpr-art/ball.s16")}, "/art/old-LoadSpr-art/ball.s16"},
        {{Q("frambly"), Q("-loads16"), Q("/x.s16"), Q("-loadspr"), Q("/y.spr")}, "/y.spr"}, // -loadspr wins
        {{Q("frambly"), Q("-loadspr"), Q("\"/tmp/a.spr\"")}, "/tmp/a.spr"},               // one pair of quotes off
        {{Q("frambly"), Q("-loadspr"), Q("\"\"/tmp/a.spr\"\"")}, "\"/tmp/a.spr\""},
        {{Q("frambly"), Q("-loadspr"), Q("\"")}, "\""},
        {{Q("frambly"), Q("-loadspr/tmp/a.spr")}, std::nullopt},
        {{Q("frambly"), Q("/tmp/x-loadspr-y/a.spr")}, std::nullopt},
        {{Q("/opt/-loadspr/frambly")}, std::nullopt}, // the program is no switch
        {{Q("frambly")}, std::nullopt},
        {{Q("frambly"), Q("-loadspr")}, ""},
    };
    for (const Case& c : cases) {
        const auto path = SpritePathFromArguments(c.arguments);
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.arguments.join(QLatin1Char(' ')).toStdString();
        if (path) {
            EXPECT_EQ(*path, Q(*c.path)) << c.arguments.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST(SpriteFileNames, ReaderByTheLastThreeLetters)
{
    // Matching ignores case. A trailing quote mark hides the extension, so the quoted name is no
    // known kind.
    EXPECT_EQ(SpriteFileKindOf(Q("/a/b.SPR")), SpriteFileKind::Spr);
    EXPECT_EQ(SpriteFileKindOf(Q("b.s16")), SpriteFileKind::S16);
    EXPECT_EQ(SpriteFileKindOf(Q("\"b.s16\"")), SpriteFileKind::None);
    EXPECT_EQ(SpriteFileKindOf(Q("b.bmp")), SpriteFileKind::None);
}

TEST(SpriteFileNames, WindowTitle)
{
    // The title shows only the file name, cut at either slash or backslash. An asterisk marks a
    // changed document, and a missing path reads Untitled.
    EXPECT_EQ(WindowTitleFor(QString(), false), Q("Frambly - [Untitled]"));
    EXPECT_EQ(WindowTitleFor(QString(), true), Q("Frambly - [Untitled*]"));
    EXPECT_EQ(WindowTitleFor(Q("/home/x/fish.s16"), true), Q("Frambly - [fish.s16*]"));
    EXPECT_EQ(WindowTitleFor(Q("C:\\Sprites\\fish.spr"), false), Q("Frambly - [fish.spr]"));
}

TEST(SpriteFileNames, ExtensionsOnSaveAndConversion)
{
    // An extension is added only when the name has none, so /a/fish.s16 keeps .s16 even for type
    // 1.
    EXPECT_EQ(WithTypeExtension(Q("/a/fish"), 1), Q("/a/fish.spr"));
    EXPECT_EQ(WithTypeExtension(Q("/a/fish"), 3), Q("/a/fish.s16"));
    EXPECT_EQ(WithTypeExtension(Q("/a/fish.s16"), 1), Q("/a/fish.s16"));
    // Only a .spr or .s16 ending, in any case, is swapped. A name without the dot, or with another
    // extension, comes back unchanged.
    EXPECT_EQ(ConvertedFileName(Q("/a/fish.s16"), 1), Q("/a/fish.spr"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fish.SPR"), 2), Q("/a/fish.s16"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fishspr"), 2), Q("/a/fishspr"));
    EXPECT_EQ(ConvertedFileName(Q("/a/fish.bmp"), 2), Q("/a/fish.bmp"));
}
