/*
 * Checks the chemical list reader. ParseChemicalList turns a list file's bytes into names,
 * ChemicalListPath finds the file in a game folder, and LoadChemicalList reads it, showing a
 * message box when it cannot. The helpers build the bytes by hand: a two-byte count, then names
 * each prefixed by a length byte. That way each case states exactly what the file holds.
 */
#include "scripting/script_editor/chemical_list.h"

#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

using scripting::ChemicalListPath;
using scripting::LoadChemicalList;
using scripting::ParseChemicalList;

namespace {

// Writes the low byte first. Count(3) gives 03 00, and Count(-2) gives FE FF, which the parser
// must read as no names at all.
std::string Count(int16_t count)
{
    return {static_cast<char>(count & 0xff), static_cast<char>((count >> 8) & 0xff)};
}

// Writes one length byte, then the text. Name("ATP") gives 03 'A' 'T' 'P', and Name("") gives a
// lone zero byte, which reads back as "(Empty)".
std::string Name(const std::string& text)
{
    return static_cast<char>(text.size()) + text;
}

TEST(ChemicalList, ReadsTheNamesOfTheFile)
{
    struct Case {
        const char* what;
        std::string bytes;
        QStringList names;
    };
    const Case cases[] = {
        {"names and an empty one", Count(3) + Name("ATP") + Name("") + Name("Glucose"),
         {QStringLiteral("ATP"), QStringLiteral("(Empty)"), QStringLiteral("Glucose")}},
        {"count 0", Count(0) + Name("ATP"), {}},
        {"negative count", Count(-2) + Name("ATP"), {}},
        {"file shorter than its count", Count(5) + Name("ATP") + Name("Glu"), {QStringLiteral("ATP"), QStringLiteral("Glu")}},
        {"a name cut off", Count(2) + Name("ATP") + "\x07Glu", {QStringLiteral("ATP")}},
        {"no count", "\x01", {}},
        {"Windows-1252 text", Count(1) + Name("Caf\xe9 \x80"), {QStringLiteral(u"Café €")}},
    };
    // Each case stops where the bytes run out: a count beyond the names, or a length beyond the
    // text, keeps only the whole names before it.
    for (const Case& c : cases)
        EXPECT_EQ(ParseChemicalList(c.bytes), c.names) << c.what;
}

TEST(ChemicalList, ReadsAtMost256Names)
{
    // 300 names are written, but reading stops at the 256th, whose index 255 makes the last name
    // "c255".
    std::string bytes = Count(300);
    for (int i = 0; i < 300; ++i)
        bytes += Name("c" + std::to_string(i));
    const QStringList names = ParseChemicalList(bytes);
    ASSERT_EQ(names.size(), 256);
    EXPECT_EQ(names.back(), QStringLiteral("c255"));
}

TEST(ChemicalList, FindsTheFileWithoutRegardToCase)
{
    const std::string folder = testsupport::MakeSandboxFolder("Creatures");
    // The file is written with mixed case, and the path found must name it as it stands on disk.
    testsupport::WriteSandboxFile("Creatures/AllChemicals.STR", Count(1) + Name("ATP"));
    const QString path = ChemicalListPath(QString::fromStdString(folder));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/AllChemicals.STR"))) << path.toStdString();
    platform::MessageRecorder boxes;
    EXPECT_EQ(LoadChemicalList(path), QStringList{QStringLiteral("ATP")});
    EXPECT_TRUE(boxes.Empty());
}

TEST(ChemicalList, AMissingFileGetsABoxAndNoNames)
{
    // The folder holds no list file, so loading must show exactly one exclamation box naming the
    // full path, and return no names.
    const QString path = ChemicalListPath(QString::fromStdString(testsupport::MakeSandboxFolder("empty")));
    platform::MessageRecorder boxes;
    EXPECT_TRUE(LoadChemicalList(path).isEmpty());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not load chemical list from '" + path.toStdString() + "'.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(boxes.Last().title, "Zephyd");
}

} // namespace
