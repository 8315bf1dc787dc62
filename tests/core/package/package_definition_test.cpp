/*
 * Checks the text form of a package definition. PackageDefinitionText writes a [Package] section
 * of keys and a [Files] section of numbered File lines, each ending in CRLF.
 * ParsePackageDefinition reads such text back, accepting any case, spaces and line ending,
 * skipping lines it cannot place, and reporting through an optional string when FileCount
 * disagrees with the File lines. WritePackageDefinition and ReadPackageDefinition carry the same
 * text through the disk and refuse values holding line breaks, while RemoveDefinitionFile and
 * ListedFileProblem edit and vet the file list.
 */
#include "core/package/package_definition.h"

#include "core/package/packaged_name.h"
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

using namespace package;

namespace {

// NewPackageDefinition differs from a default-constructed definition: the expected text below
// shows CompressFiles=True here though only Title and Files are set, while a plain
// PackageDefinition writes CompressFiles=False.
PackageDefinition TwoFiles()
{
    PackageDefinition definition = NewPackageDefinition();
    definition.Title = "Fish";
    definition.Files = {"/home/a/fish.cob", "/home/a/fish.spr"};
    return definition;
}

// Compares the five fields the text form carries, so a round trip is judged on exactly what was
// written.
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
    // FileCount is written from the size of Files, a blank line separates the two sections, and
    // File keys count from 0, so two files give nine lines.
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
    // The PackageFilename line appears only for a non-empty name; an empty Title still gets its
    // key with nothing after the '='.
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
    // A title holding bytes outside ASCII must pass through writing and parsing unchanged.
    definition.Title = "Fish \xE9t\xE9";
    definition.Creatures2 = true;
    const std::string crlf = PackageDefinitionText(definition);
    std::string lf, cr;
    // The LF text drops every CR and the CR text drops every LF, giving the same lines in all
    // three common line endings.
    for (char c : crlf) {
        if (c != '\r')
            lf.push_back(c);
        if (c != '\n')
            cr.push_back(c);
    }
    // The casts give all three pointers the type const std::string*, so the braced list deduces
    // one element type; &crlf alone is already const.
    for (const std::string* text : {&crlf, static_cast<const std::string*>(&lf), static_cast<const std::string*>(&cr)})
        ExpectSame(definition, ParsePackageDefinition(*text));

    PackageDefinition empty = NewPackageDefinition();
    // A definition with no files round-trips to an empty list, not to a stray entry.
    EXPECT_TRUE(ParsePackageDefinition(PackageDefinitionText(empty)).Files.empty());
}

TEST(PackageDefinitionText, ReadsOtherCasesAndSpaces)
{
    // Section names and keys match whatever their case and surrounding spaces, values lose their
    // end spaces, "true" counts in lower case, and "0" reads as false for Creatures2.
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
    // Parsing starts from false and empty values, not from NewPackageDefinition, so CompressFiles
    // stays false when its key is absent.
    const auto definition = ParsePackageDefinition("[Package]\r\nTitle=Fish\r\n");
    EXPECT_FALSE(definition.CompressFiles);
    EXPECT_FALSE(definition.Creatures2);
    EXPECT_TRUE(definition.Files.empty());
    EXPECT_EQ(definition.Title, "Fish");
}

TEST(PackageDefinitionText, LinesThatDoNotFitAreSkipped)
{
    // The Title before any section, the unknown key, the empty key, the whole [Other] section and
    // the malformed File keys are all skipped, and a Title value is everything after the first
    // '='.
    const std::string text = "Title=before any section\r\n"
                             "[Package]\r\n"
                             "Title=a=b = c\r\n"
                             "CompressFiles=maybe\r\n"
                             "Creatures2=-1\r\n"
                             "Unknown=1\r\n"
                             "=no key\r\n"
                             "FileCount=1\r\n"
                             "[Other]\r\nFileCount=5\r\nTitle=other\r\nFile1=/other.cob\r\n"
                             "[Files]\r\n"
                             "File0=/b.spr\r\n"
                             "File-1=/negative.cob\r\n"
                             "Filex=/word.cob\r\n"
                             "File=/none.cob\r\n";
    std::string problem = "stale";
    const auto definition = ParsePackageDefinition(text, &problem);
    EXPECT_EQ(definition.Title, "a=b = c");
    // "maybe" is no truth value, so CompressFiles keeps its false default.
    EXPECT_FALSE(definition.CompressFiles);
    // "-1" reads as true.
    EXPECT_TRUE(definition.Creatures2);
    EXPECT_EQ(definition.Files, (std::vector<std::string>{"/b.spr"}));
    // The single File0 line agrees with FileCount=1, so the problem string is cleared rather than
    // left as "stale".
    EXPECT_EQ(problem, "");
}

// A hand-edited FileCount loses no File line: the list is every File line in
// the order of its number, and the disagreement is told.
TEST(PackageDefinitionText, EveryFileLineIsKeptWhateverTheCountSays)
{
    struct Case {
        const char* lines;
        std::vector<std::string> files;
        const char* problem;
    };
    // Each case holds the text, the files expected in the order of their numbers, and the exact
    // problem; an empty problem means count and numbering agree. A duplicated number keeps both
    // lines in the order they appear, and out-of-order numbers are sorted.
    const Case cases[] = {
        {"[Package]\nFileCount=99999\n[Files]\nFile0=/a.cob\nFile1=/b.spr\n", {"/a.cob", "/b.spr"},
         "its FileCount is 99999, but it lists 2 files"},
        {"[Package]\nFileCount=-3\n[Files]\nFile0=/a.cob\n", {"/a.cob"},
         "its FileCount \"-3\" is no number of files, and it lists 1 file"},
        {"[Package]\nFileCount=2\n[Files]\nFile0=/a.cob\nFile1=/b.spr\nFile2=/c.wav\n", {"/a.cob", "/b.spr", "/c.wav"},
         "its FileCount is 2, but it lists 3 files"},
        {"[Package]\nFileCount=5\n[Files]\nFile0=/a.cob\nFile1=/b.spr\n", {"/a.cob", "/b.spr"},
         "its FileCount is 5, but it lists 2 files"},
        {"[Package]\nTitle=Fish\n[Files]\nFile0=/a.cob\n", {"/a.cob"}, "it gives no FileCount, but lists 1 file"},
        {"[Package]\nFileCount=2\n[Files]\nFile0=/a.cob\nFile7=/b.spr\n", {"/a.cob", "/b.spr"},
         "its File lines are not numbered 0 to 1, one each"},
        {"[Package]\nFileCount=2\n[Files]\nFile0=/a.cob\nFile0=/b.spr\n", {"/a.cob", "/b.spr"},
         "its File lines are not numbered 0 to 1, one each"},
        {"[Package]\nFileCount=2\n[Files]\nFile1=/b.spr\nFile0=/a.cob\n", {"/a.cob", "/b.spr"}, ""},
        {"[Files]\nFile0=/a.cob\n[Package]\nFileCount=1\n", {"/a.cob"}, ""},
        {"[Package]\nFileCount=0\n[Files]\n", {}, ""},
        {"[Package]\nTitle=Fish\n", {}, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto definition = ParsePackageDefinition(c.lines, &problem);
        EXPECT_EQ(definition.Files, c.files) << c.lines;
        EXPECT_EQ(problem, c.problem) << c.lines;
        // Written again, the definition holds together.
        std::string again = "stale";
        // Writing renumbers the files from 0 and sets FileCount to their number, so parsing the
        // written text finds no disagreement and clears "stale".
        EXPECT_EQ(ParsePackageDefinition(PackageDefinitionText(definition), &again).Files, c.files) << c.lines;
        EXPECT_EQ(again, "") << c.lines;
    }
}

TEST(PackageDefinitionFile, WritesAndReadsThroughTheDisk)
{
    // The bytes on disk must equal PackageDefinitionText exactly.
    const std::string path = testsupport::SandboxPath("fish.pkd");
    ASSERT_TRUE(WritePackageDefinition(path, TwoFiles()));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, PackageDefinitionText(TwoFiles()));
    PackageDefinition read;
    ASSERT_TRUE(ReadPackageDefinition(path, read));
    ExpectSame(TwoFiles(), read);

    // A failed read must leave the target definition as it was.
    PackageDefinition untouched = TwoFiles();
    EXPECT_FALSE(ReadPackageDefinition(testsupport::SandboxPath("missing.pkd"), untouched));
    ExpectSame(TwoFiles(), untouched);
    std::string error;
    // A path in a folder that does not exist fails, and the error string is filled.
    EXPECT_FALSE(WritePackageDefinition(testsupport::SandboxPath("no/folder.pkd"), TwoFiles(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(PackageDefinitionFile, LineBreakInAValueIsRefusedAndTheOldFileKept)
{
    const std::string path = testsupport::SandboxPath("fish.pkd");
    ASSERT_TRUE(WritePackageDefinition(path, TwoFiles()));
    PackageDefinition titleBreak = TwoFiles();
    // Each value holds a CR, an LF or both; written out, the break would start a new line that
    // reads back as another key or section, so each write fails with an error mentioning "line
    // break".
    titleBreak.Title = "Fish\r\nFileCount=9";
    PackageDefinition pathBreak = TwoFiles();
    pathBreak.Files[1] = "/home/a/evil\n[Package]";
    PackageDefinition outputBreak = TwoFiles();
    outputBreak.PackageFilename = "x\r.exe";
    for (const auto* definition : {&titleBreak, &pathBreak, &outputBreak}) {
        std::string error;
        EXPECT_FALSE(WritePackageDefinition(path, *definition, &error));
        EXPECT_NE(error.find("line break"), std::string::npos);
    }
    // The refused writes leave the earlier file intact, so it still reads back as TwoFiles.
    PackageDefinition read;
    ASSERT_TRUE(ReadPackageDefinition(path, read));
    ExpectSame(TwoFiles(), read);
}

TEST(PackageDefinitionFiles, RemoveMovesTheLaterEntriesDown)
{
    PackageDefinition definition;
    definition.Files = {"a", "b", "c"};
    // Removing index 0 shifts the rest down, so "b" and "c" become indices 0 and 1.
    RemoveDefinitionFile(definition, 0);
    EXPECT_EQ(definition.Files, (std::vector<std::string>{"b", "c"}));
    RemoveDefinitionFile(definition, 1);
    RemoveDefinitionFile(definition, 0);
    EXPECT_TRUE(definition.Files.empty());
    // Removing from an empty list does not fail and leaves the count at 0.
    RemoveDefinitionFile(definition, 0);
    EXPECT_EQ(definition.FileCount(), 0);
}

// A file is listed only where its line reads back as written, as a path and
// as the bare name a definition may hold instead.
TEST(PackageDefinitionFiles, ListsOnlyFilesWhoseNamesReadBackWhole)
{
    // Each case pairs a path with the start of the refusal ListedFileProblem should give, or
    // nullptr where it gives none.
    const struct {
        std::string path;
        const char* refusedAs; // nullptr where the file can be listed
    } cases[] = {
        {"/home/a/fish.cob", nullptr},
        {"/home/a /fish.cob", nullptr},
        {"fish.cob", nullptr},
        {"/home/a/fish.cob ", "its name ends with a space"},
        {"/home/a/ fish.cob", "its name begins with a space"},
        {"a\\ fish.cob", "its name begins with a space"},
        {" ", "its name begins with a space"},
    };
    for (const auto& [path, refusedAs] : cases) {
        SCOPED_TRACE(path);
        const std::string problem = ListedFileProblem(path);
        PackageDefinition definition = NewPackageDefinition();
        // Both the full path and its PackagedName form are listed, since parsing trims spaces from
        // each line's ends and either could lose one.
        definition.Files = {path, PackagedName(path)};
        const PackageDefinition read = ParsePackageDefinition(PackageDefinitionText(definition));
        if (refusedAs == nullptr) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(read.Files, definition.Files);
        } else {
            // rfind with a start position of 0 can only match at the front, so this checks that
            // the problem begins with the reason and its explanation.
            EXPECT_EQ(problem.rfind(std::string(refusedAs) + ". A package definition's lines are read without the "
                                                             "spaces at their ends",
                                    0),
                      0u)
                << problem;
            EXPECT_NE(read.Files[1], definition.Files[1]);
        }
    }
}
