// Opening and saving in Parcelon's window: package definitions, the definition
// a package becomes, and the recent files.
#include "packager_window_fixture.h"

#include "core/settings/registry_key.h"
#include "core/package/compression.h"
#include "core/package/package_definition.h"
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace packager;
using namespace package;
using packagertest::Q;
using platform::MessageAnswer;
using testsupport::ChildOf;

namespace {

// Nothing is added to the base fixture: window, dialogs, boxes, SavedPackage and ListTexts come
// from it.
class PackagerDefinition : public packagertest::PackagerWindowFixture {};

} // namespace

TEST_F(PackagerDefinition, SaveAsksForAPathAndShowsTheFileName)
{
    // The source need not exist; dropping it only adds it to the list.
    window.DropFiles({"/x/fish.cob"});
    const std::string path = testsupport::SandboxPath("fish.pkd");
    dialogs.Choose(path);
    // With no path yet, Save asks for one as Save As does.
    EXPECT_TRUE(window.SaveDefinition());
    EXPECT_EQ(dialogs.Last().title, "Save Package Definition As...");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("fish.pkd - Parcelon"));
    EXPECT_FALSE(window.Definition().Modified);
    // The file is exactly PackageDefinitionText of the definition the window holds.
    EXPECT_EQ(testsupport::ReadFileOrMissing(path), PackageDefinitionText(window.Definition()));
    auto* recent = ChildOf<QAction>(window, "mnuFileMRUFile0");
    EXPECT_TRUE(recent->isVisible());
    // The "&1 " prefix makes 1 the entry's access key in the Qt menu.
    EXPECT_EQ(recent->text(), QStringLiteral("&1 ") + Q(path));
}

TEST_F(PackagerDefinition, SaveAsGivesANameWithoutExtensionTheDefinitionsOwn)
{
    window.DropFiles({"/x/fish.cob"});
    dialogs.Choose(testsupport::SandboxPath("mydef"));
    EXPECT_TRUE(window.SaveDefinitionAs());
    // The dialog is given "pkd" as its default extension.
    EXPECT_EQ(dialogs.Last().defaultExtension, "pkd");
    // A chosen name without an extension gets ".pkd"; no file is made under the bare name.
    EXPECT_EQ(window.DefinitionPath(), testsupport::SandboxPath("mydef.pkd"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("mydef.pkd - Parcelon"));
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("mydef")), "<missing>");
    EXPECT_EQ(testsupport::ReadFileOrMissing(window.DefinitionPath()), PackageDefinitionText(window.Definition()));
}

TEST_F(PackagerDefinition, CaptionTakesTheNameAfterEitherSeparator)
{
    window.DropFiles({"/x/fish.cob"});
    const std::string folder = testsupport::MakeSandboxFolder("from windows");
    // On Linux a backslash is an ordinary character in a file name, so this file is named
    // "old\fish.pkd" inside the folder.
    dialogs.Choose(folder + "/old\\fish.pkd");
    ASSERT_TRUE(window.SaveDefinition());
    // The caption takes what follows the last slash or backslash: "fish.pkd".
    EXPECT_EQ(window.windowTitle(), QStringLiteral("fish.pkd - Parcelon"));
}

TEST_F(PackagerDefinition, SaveThatFailsSaysSoAndKeepsTheDefinitionChanged)
{
    // A source path holding a newline, which a definition made of lines cannot hold.
    window.DropFiles({"/x/line\nbreak.cob"});
    dialogs.Choose(testsupport::SandboxPath("fish.pkd"));
    // Save fails, no file is made, and the definition stays changed.
    EXPECT_FALSE(window.SaveDefinition());
    EXPECT_EQ(boxes.Last().text, "Unable to save package definition to " + testsupport::SandboxPath("fish.pkd") +
                                     "!\n\nA file path holds a line break.");
    EXPECT_TRUE(window.Definition().Modified);
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("fish.pkd")), "<missing>");
}

TEST_F(PackagerDefinition, RecentFilesOutliveTheWindowAndOpenAgain)
{
    const std::string path = testsupport::SandboxPath("fish.pkd");
    window.DropFiles({"/x/fish.cob"});
    dialogs.Choose(path);
    ASSERT_TRUE(window.SaveDefinition());
    // Close succeeds because nothing is left unsaved.
    ASSERT_TRUE(window.close());
    // A new window, made after the first closed, reads the recent files it stored.
    frmPackager later;
    auto* recent = ChildOf<QAction>(later, "mnuFileMRUFile0");
    ASSERT_TRUE(recent->isVisible());
    recent->trigger();
    EXPECT_EQ(later.DefinitionPath(), path);
    // Triggering the entry opens the definition with its file.
    EXPECT_EQ(later.Definition().Files, (std::vector<std::string>{"/x/fish.cob"}));
}

// A file dialog leaves the process in the chosen file's folder. A definition
// opened by a recent path that an older version stored relative to the start
// folder, and the definition a package becomes, are saved where they belong.
TEST_F(PackagerDefinition, SaveWritesTheDefinitionThatWasOpenedWhereverTheCurrentFolderWent)
{
    // odd exists under work and under work/out, so a relative "odd/..." names a real folder from
    // either place, and a path resolved in the wrong one would write into work/out/odd.
    testsupport::MakeSandboxFolder("work/odd");
    testsupport::MakeSandboxFolder("work/out/odd");
    const std::string definition = testsupport::SandboxPath("work/odd/fish.pkd");
    PackageDefinition stored = NewPackageDefinition();
    stored.Title = "Fish";
    ASSERT_TRUE(WritePackageDefinition(definition, stored));
    const std::string package = SavedPackage("work/odd/fish.pkg", {{"fish.cob", "cob"}});
    // The recent files are put straight into the settings as relative paths.
    settings::RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Parcelon\\1.x", true));
    ASSERT_TRUE(key.SetKeyValue("MRUFile0", settings::REG_SZ, std::string("odd/fish.pkd")));
    ASSERT_TRUE(key.SetKeyValue("MRUFile1", settings::REG_SZ, std::string("odd/fish.pkg")));
    // The window starts with work as the current folder, so the relative entries resolve against
    // it.
    ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("work"))));
    frmPackager later;
    // The current folder then moves, as a file dialog would move it; a path resolved now would
    // fall under work/out.
    ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("work/out"))));
    const auto recent = [&later](int n) {
        return ChildOf<QAction>(later, ("mnuFileMRUFile" + std::to_string(n)).c_str());
    };
    // The menu shows the entries as the absolute paths resolved at start.
    EXPECT_EQ(recent(0)->text(), QStringLiteral("&1 ") + Q(definition));
    EXPECT_EQ(recent(1)->text(), QStringLiteral("&2 ") + Q(package));

    recent(0)->trigger();
    ASSERT_EQ(later.DefinitionPath(), definition);
    later.DropFiles({"/x/new.cob"});
    // Save writes the opened file, not one under the current folder.
    ASSERT_TRUE(later.SaveDefinition());
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"/x/new.cob"}));

    // Opening the package makes a definition named by its title, Fish.pkd, beside it.
    recent(1)->trigger();
    const std::string besideThePackage = testsupport::SandboxPath("work/odd/Fish.pkd");
    ASSERT_EQ(later.DefinitionPath(), besideThePackage);
    boxes.Answer(MessageAnswer::No); // saved by their names alone
    ASSERT_TRUE(later.SaveDefinition());
    ASSERT_TRUE(ReadPackageDefinition(besideThePackage, saved));
    // Answered No, the files keep only the names the package holds.
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"fish.cob"}));

    // work/out/odd stays empty: nothing was written relative to the moved current folder.
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("work/out")), (std::vector<std::string>{"odd"}));
    EXPECT_TRUE(testsupport::NamesInFolder(testsupport::SandboxPath("work/out/odd")).empty());
    // The last saved definition moves to the top of the recent files.
    EXPECT_EQ(recent(0)->text(), QStringLiteral("&1 ") + Q(besideThePackage));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // rfind from position 0 is a starts-with test; the only box is the warning that a build will
    // not find the bare names.
    EXPECT_EQ(boxes.Last().text.rfind("A build will not find these files", 0), 0u) << boxes.Last().text;
}

TEST_F(PackagerDefinition, OpeningAPackageTurnsItIntoADefinition)
{
    // The package holds fish.cob and a.wav, flagged Creatures2 but not compressed.
    const std::string path = SavedPackage("fish.pkg", {{"fish.cob", "cob"}, {"a.wav", "wav"}}, FlagCreatures2);
    window.OpenFileByExtension(path);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fish.pkd - Parcelon"));
    // The list shows a.wav before fish.cob, not the order in which the package was given them.
    EXPECT_EQ(ListTexts(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("fish.cob")}));
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled());
    EXPECT_FALSE(ChildOf<QCheckBox>(window, "chkCompress")->isChecked());
    EXPECT_TRUE(ChildOf<QCheckBox>(window, "chkCreatures2")->isChecked());
    // Freshly made from the package, the definition counts as unchanged.
    EXPECT_FALSE(window.Definition().Modified);
    EXPECT_EQ(window.DefinitionPath(), testsupport::SandboxPath("Fish.pkd")) << "beside the package";
}

// A package whose files do not fill it exactly, or whose data cannot be
// decompressed, is refused naming the package and what is wrong, the file
// among it; the window keeps what it showed.
TEST_F(PackagerDefinition, OpenRefusesADamagedPackageNamingItAndItsFile)
{
    // Three hand-made packages, each with one fault; the expected messages give it.
    const std::string head = std::string("PKG01\x01\x04" "Fish", 11);
    const std::string corrupt = head + std::string("\x01\x00\x01\x00" "a\x0A\x00\x00\x00\x04\x00\x00\x00" "junk", 17);
    const std::string plain = std::string("PKG01\x00\x04" "Fish\x01\x00\x05\x00" "a.cob\x02\x00\x00\x00" "ab", 26);
    std::string stream;
    // zlib is given "ab"; 0 means the stream was made.
    ASSERT_EQ(CompressData(LinkedZlib(), "ab", stream), 0);
    // The file's stored size is the stream's length plus 3, written as one byte followed by three
    // zeros, so "xyz" lies inside the file after the stream; this holds while that sum is under
    // 256.
    const std::string afterStream = head + std::string("\x01\x00\x05\x00" "a.cob\x02\x00\x00\x00", 13) +
                                    static_cast<char>(stream.size() + 3) + std::string(3, '\0') + stream + "xyz";
    const struct {
        const char* name;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"corrupt.pkg", corrupt, "the data of file 1 (\"a\") cannot be decompressed (zlib error -3)"},
        {"trailing.pkg", plain + "xyz", "3 bytes follow file 1, the last that its file count gives"},
        {"after_stream.pkg", afterStream, "3 bytes follow the compressed data of file 1 (\"a.cob\")"},
    };
    for (const auto& test : cases) {
        // Cleared each time, so the count of one is per case.
        boxes.Clear();
        const std::string path = testsupport::SandboxPath(test.name);
        ASSERT_TRUE(platform::WriteFileAtomically(path, test.bytes));
        dialogs.Choose(path);
        ChildOf<QAction>(window, "mnuFileOpen")->trigger();
        ASSERT_EQ(boxes.Messages().size(), 1u) << test.name;
        EXPECT_EQ(boxes.Last().text, path + " is a damaged package: " + test.problem + ".");
        EXPECT_EQ(boxes.Last().title, "Parcelon");
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::None);
        // The window keeps what it showed before: still untitled, nothing to extract.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("UntitledPackage - Parcelon")) << test.name;
        EXPECT_FALSE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled()) << test.name;
    }
}

// Two windows of the program: the one closed last adds its file to the recent
// files as stored then, keeping the other's.
TEST_F(PackagerDefinition, TwoWindowsKeepEachOthersRecentFiles)
{
    // Both windows are open at once; other closes first, window last.
    frmPackager other;
    const std::string first = testsupport::SandboxPath("first.pkd");
    const std::string second = testsupport::SandboxPath("second.pkd");
    window.DropFiles({"/x/fish.cob"});
    dialogs.Choose(first);
    ASSERT_TRUE(window.SaveDefinition());
    other.DropFiles({"/x/ball.cob"});
    dialogs.Choose(second);
    ASSERT_TRUE(other.SaveDefinition());
    ASSERT_TRUE(other.close());
    ASSERT_TRUE(window.close());

    frmPackager later;
    // window closed last, so its file is first and the other's second: nothing stored by other was
    // dropped.
    EXPECT_EQ(ChildOf<QAction>(later, "mnuFileMRUFile0")->text(),
              QStringLiteral("&1 ") + QString::fromStdString(first));
    EXPECT_EQ(ChildOf<QAction>(later, "mnuFileMRUFile1")->text(),
              QStringLiteral("&2 ") + QString::fromStdString(second));
}

// A hand-edited FileCount that lies: the definition opens with every File line
// it holds, says what was wrong and counts as changed, so that saving writes
// every file.
TEST_F(PackagerDefinition, ADefinitionWhoseCountLiesOpensWithEveryFileAndSaysSo)
{
    // A count too large, one that is no number of files, and one too small; each definition lists
    // three files.
    const std::pair<const char*, const char*> counts[] = {
        {"99999", "its FileCount is 99999, but it lists 3 files"},
        {"-3", "its FileCount \"-3\" is no number of files, and it lists 3 files"},
        {"2", "its FileCount is 2, but it lists 3 files"}};
    const std::string path = testsupport::SandboxPath("lying.pkd");
    // One path for all three cases; the file is rewritten and the boxes cleared each time.
    for (const auto& [count, problem] : counts) {
        boxes.Clear();
        ASSERT_TRUE(platform::WriteFileAtomically(path, std::string("[Package]\r\nTitle=Fish\r\nFileCount=") + count +
                                                            "\r\n[Files]\r\nFile0=/x/a.cob\r\nFile1=/x/b.spr\r\n"
                                                            "File2=/x/c.wav\r\n"));
        window.OpenFileByExtension(path);
        EXPECT_EQ(ListTexts(), (QStringList{QStringLiteral("/x/a.cob"), QStringLiteral("/x/b.spr"),
                                            QStringLiteral("/x/c.wav")}))
            << count;
        ASSERT_EQ(boxes.Messages().size(), 1u) << count;
        EXPECT_EQ(boxes.Last().text, path + " does not hold together: " + problem +
                                         ".\n\nEvery file it lists is kept. Save the definition to write it whole again.");
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
        // Marked changed, so that Save writes the file again.
        EXPECT_TRUE(window.Definition().Modified) << count;

        // The definition has a path, so Save asks for none.
        ChildOf<QAction>(window, "mnuFileSave")->trigger();
        EXPECT_FALSE(window.Definition().Modified) << count;
        // Written whole: FileCount 3, and the CompressFiles and Creatures2 lines the hand-written
        // file lacked, with their false values.
        EXPECT_EQ(testsupport::ReadFileOrMissing(path), "[Package]\r\nTitle=Fish\r\nCompressFiles=False\r\n"
                                                        "Creatures2=False\r\nFileCount=3\r\n\r\n[Files]\r\n"
                                                        "File0=/x/a.cob\r\nFile1=/x/b.spr\r\nFile2=/x/c.wav\r\n")
            << count;
    }
}

// With no title there is no name to give the definition or the package: the
// definition stays untitled, Save asks for a name and Build proposes none.
TEST_F(PackagerDefinition, APackageWithoutATitleOpensUntitledAndSaveAsksForAName)
{
    // An empty title and one of spaces alone both count as none.
    for (const char* title : {"", "   "}) {
        Package package;
        package.Flags = FlagCompressed;
        package.Title = title;
        package.Files = {{"fish.cob", "cob"}};
        const std::string path = testsupport::SandboxPath("untitled.pkg");
        // Written through SavePackageFile, without the window.
        ASSERT_TRUE(SavePackageFile(path, package, LinkedZlib()));
        window.OpenFileByExtension(path);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("UntitledPackage - Parcelon")) << '"' << title << '"';
        EXPECT_EQ(window.DefinitionPath(), "");

        // The Build dialog is cancelled; only the name it proposes is checked.
        dialogs.Cancel();
        ChildOf<QAction>(window, "mnuFileBuild")->trigger();
        EXPECT_EQ(dialogs.Last().title, "Build Package...");
        EXPECT_EQ(dialogs.Last().fileName, "") << '"' << title << '"';

        const std::string chosen = testsupport::SandboxPath("chosen.pkd");
        dialogs.Choose(chosen);
        boxes.Answer(MessageAnswer::No); // saved by its name alone
        ChildOf<QAction>(window, "mnuFileSave")->trigger();
        // Save asks for a path, as for any untitled definition.
        EXPECT_EQ(dialogs.Last().title, "Save Package Definition As...");
        EXPECT_EQ(testsupport::ReadFileOrMissing(chosen), PackageDefinitionText(window.Definition()));
        EXPECT_FALSE(window.Definition().Modified);
        // No file was made under the title as "<title>.pkd", either in the current folder or in
        // the sandbox.
        for (const std::string& hidden : {std::string(title) + ".pkd", testsupport::SandboxPath(std::string(title) + ".pkd")})
            EXPECT_FALSE(std::filesystem::exists(hidden)) << hidden;
        // New clears the window for the next title.
        window.New();
    }
    dialogs.Cancel();
    window.BuildPackage();
    // A new definition proposes no name either.
    EXPECT_EQ(dialogs.Last().fileName, "") << "a new definition has no title either";
}

// A package opened beside the author's own definition of the same title names
// that definition; Ctrl+S, once told to save the package's bare names, asks
// before it replaces the definition with them, and No keeps the file as the
// author wrote it.
TEST_F(PackagerDefinition, SaveAfterOpeningAPackageAsksBeforeReplacingTheAuthorsDefinition)
{
    const std::string definition = testsupport::SandboxPath("Fish.pkd");
    PackageDefinition authors = NewPackageDefinition();
    authors.Title = "Fish";
    authors.PackageFilename = testsupport::SandboxPath("Fish.pkg");
    authors.Files = {"/home/author/objects/fish.cob", "/home/author/sounds/fish.wav"};
    // The author's definition lists full paths; written keeps its bytes for comparison.
    ASSERT_TRUE(WritePackageDefinition(definition, authors));
    const std::string written = testsupport::ReadFileOrMissing(definition);
    // A package of the same title in the same folder, so the window names the author's Fish.pkd as
    // its definition.
    window.OpenFileByExtension(SavedPackage("Fish.pkg", {{"fish.cob", "cob"}, {"fish.wav", "wav"}}));
    ASSERT_EQ(window.DefinitionPath(), definition);
    window.activateWindow();
    // The window is made active so that Ctrl+S reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    boxes.Answer(MessageAnswer::No); // saved by their names alone
    // The second No answers the question whether to replace the author's file.
    boxes.Answer(MessageAnswer::No);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Last().text, definition + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes.Last().title, "Parcelon");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNo);
    // The file is unchanged and no path was asked for; nor is it put among the recent files.
    EXPECT_EQ(testsupport::ReadFileOrMissing(definition), written);
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_NE(ChildOf<QAction>(window, "mnuFileMRUFile0")->text(), QStringLiteral("&1 ") + Q(definition));

    boxes.Answer(MessageAnswer::No);
    // This time Yes replaces it.
    boxes.Answer(MessageAnswer::Yes);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"fish.cob", "fish.wav"}));
    // Once written, the definition heads the recent files.
    EXPECT_EQ(ChildOf<QAction>(window, "mnuFileMRUFile0")->text(), QStringLiteral("&1 ") + Q(definition));

    // Now the definition's own file, it is saved again without asking to replace it.
    window.DropFiles({"/x/new.cob"});
    boxes.Answer(MessageAnswer::No);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // Five boxes in all: two for each earlier Ctrl+S and one now, the warning alone.
    ASSERT_EQ(boxes.Messages().size(), 5u);
    EXPECT_EQ(boxes.Last().text.rfind("A build will not find these files", 0), 0u) << boxes.Last().text;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    // Three files: the two bare names and the dropped one.
    EXPECT_EQ(saved.Files.size(), 3u);
}

// A definition opened through a link is saved into the file the link leads to.
TEST_F(PackagerDefinition, SaveThroughALinkWritesTheSharedDefinition)
{
    testsupport::MakeSandboxFolder("shared");
    const std::string shared = testsupport::SandboxPath("shared/fish.pkd");
    PackageDefinition stored = NewPackageDefinition();
    stored.Title = "Fish";
    ASSERT_TRUE(WritePackageDefinition(shared, stored));
    const std::string link = testsupport::SandboxPath("fish.pkd");
    // The link's target is relative, so it is found from the link's own folder, the sandbox.
    std::filesystem::create_symlink("shared/fish.pkd", link);
    window.OpenFileByExtension(link);
    window.DropFiles({"/x/fish.cob"});
    ASSERT_TRUE(window.SaveDefinition());
    // Save wrote through the link and left it a link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    PackageDefinition saved;
    // The shared file holds the new list.
    ASSERT_TRUE(ReadPackageDefinition(shared, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"/x/fish.cob"}));
    EXPECT_TRUE(boxes.Empty());
}
