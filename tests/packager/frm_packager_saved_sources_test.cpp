// A definition saved from an opened package, and the builds of it once it is
// read again: each entry packs the file it names, never another of its name
// that lies where the file dialogs left the current folder.
#include "packager_window_fixture.h"

#include "core/package/package_definition.h"
#include "folder_changing_dialogs.h"
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

using namespace packager;
using namespace package;
using packagertest::Q;
using platform::MessageAnswer;
using testsupport::ChildOf;

namespace {

class PackagerSavedSources : public packagertest::PackagerWindowFixture {
protected:
    PackagerSavedSources()
    {
        testsupport::MakeSandboxFolder("pkgs");
        testsupport::MakeSandboxFolder("defs/sounds");
        testsupport::MakeSandboxFolder("out");
        package = SavedPackage("pkgs/Fish.pkg", {{"fish.cob", "packaged cob"}, {"fish.s16", "packaged s16"}});
        // Files of the same names where the Build dialog leaves the current folder.
        testsupport::WriteSandboxFile("out/fish.cob", "decoy cob");
        testsupport::WriteSandboxFile("out/fish.s16", "decoy s16");
    }

    // Reads the definition afresh in the window and builds it into out/.
    bool BuildAfresh(const std::string& definition)
    {
        window.New();
        window.OpenFileByExtension(definition);
        dialogs.Choose(built);
        return window.BuildPackage();
    }

    // The bytes of each file that a build of the definition read afresh
    // packs, once it showed no box.
    std::vector<std::string> PackedAfresh(const std::string& definition)
    {
        boxes.Clear();
        EXPECT_TRUE(BuildAfresh(definition));
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
        Package read;
        EXPECT_TRUE(LoadPackageFile(built, LinkedZlib(), read));
        std::vector<std::string> data;
        for (const PackageFile& file : read.Files)
            data.push_back(file.Data);
        return data;
    }

    std::string Offer(const std::string& names) const
    {
        return "A build will not find these files: they are only in the package that was opened, and the "
               "definition lists them by their names alone.\n\n" +
               names + "\n\nExtract them first, so that the definition names the files extracted?";
    }

    testsupport::FolderChangingDialogs moving;
    std::string package;
    const std::string built = testsupport::SandboxPath("out/Built.pkg");
};

} // namespace

// Saved without extracting, the definition lists bare names after a question;
// read again, a build looks for them beside the definition only, and names
// the file it could not find.
TEST_F(PackagerSavedSources, SavingBareNamesAsksFirstAndTheirBuildReadsNoOtherFile)
{
    window.OpenFileByExtension(package);
    const std::string bare = testsupport::SandboxPath("defs/bare.pkd");
    dialogs.Choose(bare);
    boxes.Answer(MessageAnswer::No);
    ASSERT_TRUE(window.SaveDefinitionAs());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, Offer("fish.cob\nfish.s16"));
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNoCancel);
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(bare, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"fish.cob", "fish.s16"}));

    boxes.Clear();
    EXPECT_FALSE(BuildAfresh(bare));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not open " + testsupport::SandboxPath("defs/fish.cob") + " for reading!");
    EXPECT_EQ(testsupport::ReadFileOrMissing(built), "<missing>");

    // Cancel keeps the file as it was and writes nothing.
    window.OpenFileByExtension(package);
    const std::string cancelled = testsupport::SandboxPath("defs/cancelled.pkd");
    dialogs.Choose(cancelled);
    boxes.Answer(MessageAnswer::Cancel);
    EXPECT_FALSE(window.SaveDefinitionAs());
    EXPECT_EQ(testsupport::ReadFileOrMissing(cancelled), "<missing>");
}

// Files of the bare names that lie beside the definition are what a build of
// it would take: the question names them as such, and the build does so.
TEST_F(PackagerSavedSources, SavingBareNamesBesideFilesOfThoseNamesSaysABuildWouldTakeThem)
{
    const std::string besideCob = testsupport::WriteSandboxFile("defs/fish.cob", "beside cob");
    const std::string taken = "A build would take these files instead of the package's files of their names, which "
                              "the definition lists by their names alone:\n\n";
    window.OpenFileByExtension(package);
    const std::string definition = testsupport::SandboxPath("defs/fish.pkd");
    dialogs.Choose(definition);
    boxes.Answer(MessageAnswer::No);
    ASSERT_TRUE(window.SaveDefinitionAs());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text,
              "A build will not find these files: they are only in the package that was opened, and the definition "
              "lists them by their names alone.\n\nfish.s16\n\n" +
                  taken + besideCob + "\n\nExtract them first, so that the definition names the files extracted?");

    const std::string besideS16 = testsupport::WriteSandboxFile("defs/fish.s16", "beside s16");
    boxes.Clear();
    boxes.Answer(MessageAnswer::No);
    ASSERT_TRUE(window.SaveDefinition());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, taken + besideCob + "\n" + besideS16 +
                                     "\n\nExtract them first, so that the definition names the files extracted?");
    EXPECT_EQ(PackedAfresh(definition), (std::vector<std::string>{"beside cob", "beside s16"}));
}

// A packaged name that ends in a space is read back without it: the question
// names the file of the shorter name beside the definition, which a build takes.
TEST_F(PackagerSavedSources, ABareNameIsJudgedAsTheDefinitionReadsItBack)
{
    const std::string beside = testsupport::WriteSandboxFile("defs/fish.cob", "beside cob");
    window.OpenFileByExtension(SavedPackage("pkgs/spaced.pkg", {{"fish.cob ", "packaged cob"}}));
    const std::string definition = testsupport::SandboxPath("defs/spaced.pkd");
    dialogs.Choose(definition);
    boxes.Answer(MessageAnswer::No);
    ASSERT_TRUE(window.SaveDefinitionAs());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("A build would take these files instead of the package's files of their "
                                     "names, which the definition lists by their names alone:\n\n" +
                                     beside + "\n\n"),
              std::string::npos)
        << boxes.Last().text;
    EXPECT_EQ(PackedAfresh(definition), std::vector<std::string>{"beside cob"});
}

// Yes extracts them first, and the definition names the files extracted,
// whose bytes a later build packs wherever the current folder is.
TEST_F(PackagerSavedSources, ExtractFirstNamesTheExtractedFilesForALaterBuild)
{
    window.OpenFileByExtension(package);
    const std::string folder = testsupport::MakeSandboxFolder("extracted");
    const std::string definition = testsupport::SandboxPath("defs/fish.pkd");
    dialogs.Choose(definition);
    boxes.Answer(MessageAnswer::Yes);
    dialogs.Choose(folder);
    ASSERT_TRUE(window.SaveDefinitionAs());
    EXPECT_EQ(dialogs.Last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/fish.cob"), "packaged cob");
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{folder + "/fish.cob", folder + "/fish.s16"}));

    EXPECT_EQ(PackedAfresh(definition), (std::vector<std::string>{"packaged cob", "packaged s16"}));
}

// A file that cannot be extracted (its name is not plain) stops the save
// once the box has said why: the question is not put again.
TEST_F(PackagerSavedSources, AFileThatCannotBeExtractedStopsTheSave)
{
    window.OpenFileByExtension(SavedPackage("pkgs/evil.pkg", {{"good.cob", "good"}, {"c:fish.cob", "evil"}}));
    const std::string folder = testsupport::MakeSandboxFolder("extracted");
    const std::string definition = testsupport::SandboxPath("defs/evil.pkd");
    dialogs.Choose(definition);
    boxes.Answer(MessageAnswer::Yes);
    dialogs.Choose(folder);
    EXPECT_FALSE(window.SaveDefinitionAs());
    ASSERT_EQ(boxes.Messages().size(), 2u) << boxes.Last().text;
    EXPECT_EQ(boxes.Messages()[0].text, Offer("good.cob\nc:fish.cob"));
    EXPECT_EQ(boxes.Last().text,
              "\"c:fish.cob\" is not a plain file name, so it cannot be extracted. Nothing was extracted.");
    EXPECT_EQ(testsupport::ReadFileOrMissing(definition), "<missing>");
    EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{});
}

// Extract, then Save: the definition names the folder they were extracted
// to, and asks only about those still in the package alone.
TEST_F(PackagerSavedSources, ExtractThenSaveNamesTheFolderTheyWereExtractedTo)
{
    window.OpenFileByExtension(package);
    const std::string folder = testsupport::MakeSandboxFolder("extracted");
    Select(QStringLiteral("fish.cob"));
    dialogs.Choose(folder);
    window.ExtractFiles();
    const std::string definition = testsupport::SandboxPath("defs/fish.pkd");
    dialogs.Choose(definition);
    boxes.Answer(MessageAnswer::No);
    ASSERT_TRUE(window.SaveDefinitionAs());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, Offer("fish.s16"));
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{folder + "/fish.cob", "fish.s16"}));

    // Once both are extracted, Save asks nothing.
    List()->clearSelection();
    Select(QStringLiteral("fish.s16"));
    dialogs.Choose(folder);
    window.ExtractFiles();
    boxes.Clear();
    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{folder + "/fish.cob", folder + "/fish.s16"}));
    ASSERT_TRUE(BuildAfresh(definition));
    Package read;
    ASSERT_TRUE(LoadPackageFile(built, LinkedZlib(), read));
    EXPECT_EQ(read.Files[1].Data, "packaged s16");
}

// A definition that lists its files relative to its own folder builds those
// files, wherever the dialogs left the current folder, and saved in its
// folder again it keeps them relative.
TEST_F(PackagerSavedSources, ARelativePathNamesTheFileBesideTheDefinition)
{
    testsupport::WriteSandboxFile("defs/fish.cob", "beside cob");
    testsupport::WriteSandboxFile("defs/sounds/fish.wav", "beside wav");
    const std::string definition = testsupport::WriteSandboxFile(
        "defs/rel.pkd", "[Package]\r\nTitle=Fish\r\nCompressFiles=True\r\nCreatures2=False\r\nFileCount=2\r\n\r\n"
                        "[Files]\r\nFile0=fish.cob\r\nFile1=sounds/fish.wav\r\n");
    ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("out"))));
    ASSERT_TRUE(BuildAfresh(definition));
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    Package read;
    ASSERT_TRUE(LoadPackageFile(built, LinkedZlib(), read));
    ASSERT_EQ(read.Files.size(), 2u);
    EXPECT_EQ(read.Files[0].Data, "beside cob");
    EXPECT_EQ(read.Files[1].Data, "beside wav");
    EXPECT_EQ(ListTexts(), (QStringList{Q(testsupport::SandboxPath("defs/fish.cob")),
                                        Q(testsupport::SandboxPath("defs/sounds/fish.wav"))}));

    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"fish.cob", "sounds/fish.wav"}));
    // Opened and saved again, it is the same file to the byte.
    const std::string text = testsupport::ReadFileOrMissing(definition);
    window.New();
    window.OpenFileByExtension(definition);
    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    EXPECT_EQ(testsupport::ReadFileOrMissing(definition), text);
    const std::string elsewhere = testsupport::SandboxPath("pkgs/moved.pkd");
    dialogs.Choose(elsewhere);
    ASSERT_TRUE(window.SaveDefinitionAs());
    ASSERT_TRUE(ReadPackageDefinition(elsewhere, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{testsupport::SandboxPath("defs/fish.cob"),
                                                     testsupport::SandboxPath("defs/sounds/fish.wav")}));
}
