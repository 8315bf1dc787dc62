/*
 * Checks the package naming helpers. PackagedName keeps the text after the last / or \.
 * FileNameToWrite gives that last part only when it is a plain name and otherwise nullopt.
 * SharedPackagedNameProblem's message escapes control bytes in the name it quotes.
 */
#include "core/package/packaged_name.h"

#include <gtest/gtest.h>

using package::FileNameToWrite;
using package::PackagedName;

TEST(PackagedName, BareNameIsTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(PackagedName("/home/a/fish.cob"), "fish.cob");
    EXPECT_EQ(PackagedName("C:\\Games\\fish.spr"), "fish.spr");
    EXPECT_EQ(PackagedName("fish.wav"), "fish.wav");
}

TEST(PackagedName, AFileIsWrittenUnderTheLastPartOfItsNameWhenThatIsPlain)
{
    // Folders, including .. ones, are dropped. An empty last part, . or .., a drive prefix such as
    // c:, or a control byte gives no name.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"fish.cob", "fish.cob"},
        {"objects\\fish.cob", "fish.cob"},
        {"art/fish.s16", "fish.s16"},
        {"..\\..\\escape.wav", "escape.wav"},
        {"C:\\games/docs\\read.txt", "read.txt"},
        {"caf\xE9.cob", "caf\xE9.cob"},
        {"", std::nullopt},
        {"objects\\", std::nullopt},
        {"sub\\..", std::nullopt},
        {"sub/.", std::nullopt},
        {"c:fish.cob", std::nullopt},
        {"sub\\c:fish.cob", std::nullopt},
        {"sub/bell\x07.cob", std::nullopt},
    };
    for (const auto& [name, written] : cases)
        EXPECT_EQ(FileNameToWrite(name), written) << name;
}

// The other file is named whole in the message, its control bytes escaped,
// so that a name read from a package or a definition cannot forge a line.
TEST(PackagedName, TheSharedNameProblemEscapesTheOtherFilesName)
{
    EXPECT_EQ(package::SharedPackagedNameProblem("dupa/x.cob"),
              "it would take the packaged name \"x.cob\" of dupa/x.cob. A game's folder holds one file of a name, "
              "whatever the case of its letters.");
    // The escape byte appears as \x1B both in the quoted packaged name and in the full path.
    EXPECT_EQ(package::SharedPackagedNameProblem("dupa/x\x1B[2J.cob"),
              "it would take the packaged name \"x\\x1B[2J.cob\" of dupa/x\\x1B[2J.cob. A game's folder holds one "
              "file of a name, whatever the case of its letters.");
}
