/*
 * These tests cover the text form of a package definition: PackageDefinitionText writes a
 * [Package] section and a [Files] section with CRLF line ends. ParsePackageDefinition reads that
 * text back under any line ending, letter case or spacing, and skips lines that do not fit.
 * WritePackageDefinition and ReadPackageDefinition do the same through the disk and refuse values
 * that hold line breaks. RemoveDefinitionFile is tested on the list of files. TwoFiles builds the
 * usual sample definition, and ExpectSame compares the five stored fields.
 */
#include "packager/format/package_definition.h"

#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

using namespace packager;

namespace {

PackageDefinition TwoFiles()
{
    // Starts from NewPackageDefinition, which the expected text shows to have CompressFiles true
    // and Creatures2 false.
    PackageDefinition definition = NewPackageDefinition();
    definition.Title = "Fish";
    definition.Files = {"/home/a/fish.cob", "/home/a/fish.spr"};
    return definition;
}

void ExpectSame(const PackageDefinition& expected, const PackageDefinition& actual)
{
    EXPECT_EQ(actual.PackageFilename, expected.PackageFilename);
    EXPECT_EQ(actual.Title, expected.Title);
    EXPECT_EQ(actual.CompressFiles, expected.CompressFiles);
    EXPECT_EQ(actual.Creatures2, expected.Creatures2);
    EXPECT_EQ(actual.Files, expected.Files);
}

} // namespace

TEST(PackageDefinitionText, IsNineLinesForTwoFiles)
{
    // Nine lines: five in [Package], a blank line, [Files], and one per file. With no package
    // filename, its line is left out.
    EXPECT_EQ(PackageDefinitionText(TwoFiles()),
              "[Package]\r\n"
              "Title=Fish\r\n"
              "CompressFiles=True\r\n"
              "Creatures2=False\r\n"
              "FileCount=2\r\n"
              "\r\n"
              "[Files]\r\n"
              "File0=/home/a/fish.cob\r\n"
              "File1=/home/a/fish.spr\r\n");
}

TEST(PackageDefinitionText, NamesThePackageFileOnlyWhenThereIsOne)
{
    // A default-built definition has CompressFiles false, unlike NewPackageDefinition.
    // PackageFilename is written before Title when it is set.
    PackageDefinition definition;
    definition.PackageFilename = "/out/Fish.exe";
    definition.Creatures2 = true;
    EXPECT_EQ(PackageDefinitionText(definition),
              "[Package]\r\nPackageFilename=/out/Fish.exe\r\nTitle=\r\nCompressFiles=False\r\n"
              "Creatures2=True\r\nFileCount=0\r\n\r\n[Files]\r\n");
}

TEST(PackageDefinitionText, RoundTripsInEveryLineEnding)
{
    PackageDefinition definition = TwoFiles();
    definition.PackageFilename = "/out/Fish.pkg";
    // The title holds a byte above 0x7F, which must pass through writing and parsing unchanged.
    definition.Title = "Fish \xE9t\xE9";
    definition.Creatures2 = true;
    const std::string crlf = PackageDefinitionText(definition);
    std::string lf, cr;
    // Removing every '\r' gives LF-only text, and removing every '\n' gives CR-only text.
    for (char c : crlf) {
        if (c != '\r')
            lf.push_back(c);
        if (c != '\n')
            cr.push_back(c);
    }
    // The casts give the braced list one element type, since &crlf is const-qualified and &lf and
    // &cr are not.
    for (const std::string* text : {&crlf, static_cast<const std::string*>(&lf), static_cast<const std::string*>(&cr)})
        ExpectSame(definition, ParsePackageDefinition(*text));

    PackageDefinition empty = NewPackageDefinition();
    // A definition with no files round-trips to an empty list, not to one blank entry.
    EXPECT_TRUE(ParsePackageDefinition(PackageDefinitionText(empty)).Files.empty());
}

TEST(PackageDefinitionText, ReadsOtherCasesAndSpaces)
{
    // Section names and keys match in any case, with spaces around them. Values are trimmed, so "
    // Fish  " reads as Fish and " 2" as 2, and "0" reads as false.
    const std::string text = "  [ package ]  \r\n"
                             "TITLE  =  Fish  \r\n"
                             "compressfiles = true\r\n"
                             " CREATURES2=0\r\n"
                             "filecount= 2\r\n"
                             "[FILES]\r\n"
                             "FILE0 = /home/a/fish.cob\r\n"
                             "file1=/home/a/fish.spr\r\n";
    ExpectSame(TwoFiles(), ParsePackageDefinition(text));
}

TEST(PackageDefinitionText, MissingKeysStayEmpty)
{
    // Keys that are missing leave the defaults of a default-built definition: both flags false and
    // no files.
    const auto definition = ParsePackageDefinition("[Package]\r\nTitle=Fish\r\n");
    EXPECT_FALSE(definition.CompressFiles);
    EXPECT_FALSE(definition.Creatures2);
    EXPECT_TRUE(definition.Files.empty());
    EXPECT_EQ(definition.Title, "Fish");
}

TEST(PackageDefinitionText, LinesThatDoNotFitAreSkipped)
{
    // Traced: the Title and File0 lines before FileCount=2 are lost. Title keeps everything after
    // the first '=', and "maybe" reads as false while -1 reads as true. FileCount values of -3,
    // 99999 and "two" are skipped, and so is all of [Other]. FileCount=2 then sizes Files to two
    // entries: File1 fills the second, File0 stays empty, and File2, File-1, Filex and File are
    // dropped.
    const std::string text = "Title=before any section\r\n"
                             "[Files]\r\nFile0=lost\r\n"
                             "[Package]\r\n"
                             "Title=a=b = c\r\n"
                             "CompressFiles=maybe\r\n"
                             "Creatures2=-1\r\n"
                             "FileCount=-3\r\n"
                             "FileCount=99999\r\n"
                             "FileCount=two\r\n"
                             "Unknown=1\r\n"
                             "=no key\r\n"
                             "[Other]\r\nFileCount=5\r\nTitle=other\r\n"
                             "[Files]\r\n"
                             "File0=early\r\n"
                             "[Package]\r\nFileCount=2\r\n"
                             "[Files]\r\n"
                             "File1=/b.spr\r\n"
                             "File2=/outside.cob\r\n"
                             "File-1=/negative.cob\r\n"
                             "Filex=/word.cob\r\n"
                             "File=/none.cob\r\n";
    const auto definition = ParsePackageDefinition(text);
    EXPECT_EQ(definition.Title, "a=b = c");
    EXPECT_FALSE(definition.CompressFiles);
    EXPECT_TRUE(definition.Creatures2);
    EXPECT_EQ(definition.Files, (std::vector<std::string>{"", "/b.spr"}));
}

TEST(PackageDefinitionFile, WritesAndReadsThroughTheDisk)
{
    const std::string path = testsupport::SandboxPath("fish.pkd");
    // The bytes on disk must match PackageDefinitionText exactly.
    ASSERT_TRUE(WritePackageDefinition(path, TwoFiles()));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, PackageDefinitionText(TwoFiles()));
    PackageDefinition read;
    ASSERT_TRUE(ReadPackageDefinition(path, read));
    ExpectSame(TwoFiles(), read);

    PackageDefinition untouched = TwoFiles();
    // A failed read returns false and leaves the target definition as it was.
    EXPECT_FALSE(ReadPackageDefinition(testsupport::SandboxPath("missing.pkd"), untouched));
    ExpectSame(TwoFiles(), untouched);
    std::string error;
    // A write into a folder that does not exist fails and fills the optional error text.
    EXPECT_FALSE(WritePackageDefinition(testsupport::SandboxPath("no/folder.pkd"), TwoFiles(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(PackageDefinitionFile, LineBreakInAValueIsRefusedAndTheOldFileKept)
{
    const std::string path = testsupport::SandboxPath("fish.pkd");
    ASSERT_TRUE(WritePackageDefinition(path, TwoFiles()));
    PackageDefinition titleBreak = TwoFiles();
    titleBreak.Title = "Fish\r\nFileCount=9";
    PackageDefinition pathBreak = TwoFiles();
    pathBreak.Files[1] = "/home/a/evil\n[Package]";
    PackageDefinition outputBreak = TwoFiles();
    outputBreak.PackageFilename = "x\r.exe";
    // A CR, an LF or a CRLF in the title, a file path or the package filename would add lines of
    // its own, so each write is refused with a "line break" error.
    for (const auto* definition : {&titleBreak, &pathBreak, &outputBreak}) {
        std::string error;
        EXPECT_FALSE(WritePackageDefinition(path, *definition, &error));
        EXPECT_NE(error.find("line break"), std::string::npos);
    }
    PackageDefinition read;
    // The file written first is still there, unchanged by the refused writes.
    ASSERT_TRUE(ReadPackageDefinition(path, read));
    ExpectSame(TwoFiles(), read);
}

TEST(PackageDefinitionFiles, RemoveMovesTheLaterEntriesDown)
{
    PackageDefinition definition;
    definition.Files = {"a", "b", "c"};
    // Removing index 0 moves later entries down one place.
    RemoveDefinitionFile(definition, 0);
    EXPECT_EQ(definition.Files, (std::vector<std::string>{"b", "c"}));
    RemoveDefinitionFile(definition, 1);
    RemoveDefinitionFile(definition, 0);
    EXPECT_TRUE(definition.Files.empty());
    // Removing from an empty list does nothing, and FileCount stays at 0.
    RemoveDefinitionFile(definition, 0);
    EXPECT_EQ(definition.FileCount(), 0);
}
