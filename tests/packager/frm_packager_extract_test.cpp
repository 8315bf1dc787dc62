// Extract in Parcelon's window: which files are written where, the questions
// before replacing, and the names and folders it refuses.
#include "packager_window_fixture.h"

#include "core/package/package_definition.h"
#include "packager/frm_build_progress.h"
#include "platform/file_io.h"
#include "test_sandbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

using namespace packager;
using namespace package;
using packagertest::Q;
using platform::MessageAnswer;
using testsupport::ChildOf;

namespace {

class PackagerExtract : public packagertest::PackagerWindowFixture {};

} // namespace

TEST_F(PackagerExtract, ExtractWritesTheChosenItemsAndAsksBeforeReplacing)
{
    window.OpenFileByExtension(SavedPackage("fish.pkg", {{"b.cob", "bee"}, {"a.txt", "ay"}, {"c.spr", "sea"}}));
    const std::string folder = testsupport::SandboxPath("out");
    ::mkdir(folder.c_str(), 0700);
    ASSERT_TRUE(platform::WriteFileAtomically(folder + "/c.spr", "old"));

    Select(QStringLiteral("c.spr"));
    Select(QStringLiteral("b.cob"));
    dialogs.Choose(folder);
    boxes.Answer(MessageAnswer::Cancel);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileExtract"), Qt::LeftButton);
    EXPECT_EQ(dialogs.Last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Last().title, "Select folder to extract files into:");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/b.cob"), "bee") << "b.cob is above c.spr in the list";
    EXPECT_EQ(boxes.Last().text, folder + "/c.spr already exists. Overwrite?");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/c.spr"), "old");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/a.txt"), "<missing>");
    EXPECT_EQ(ListTexts(), (QStringList{Q(folder + "/b.cob"), QStringLiteral("a.txt"), QStringLiteral("c.spr")}));

    Select(QStringLiteral("c.spr"));
    dialogs.Choose(folder);
    boxes.Answer(MessageAnswer::Yes);
    window.ExtractFiles();
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/c.spr"), "sea");
    EXPECT_EQ(window.Definition().Files[2], folder + "/c.spr");
    EXPECT_FALSE(window.Definition().Modified);
}

TEST_F(PackagerExtract, ExtractAfterABuildReadsTheBuiltFilesBack)
{
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big.push_back(static_cast<char>((static_cast<std::int64_t>(i) * 7919) >> 5));
    testsupport::MakeSandboxFolder("a");
    testsupport::MakeSandboxFolder("b");
    const std::string first = testsupport::WriteSandboxFile("a/x.cob", "from a");
    const std::string second = testsupport::WriteSandboxFile("b/y.cob", "from b");
    const std::string third = testsupport::WriteSandboxFile("big.s16", big);
    window.DropFiles({first, second, third});
    ChildOf<QCheckBox>(window, "chkCompress")->setChecked(true);
    const std::string package = testsupport::SandboxPath("fish.pkg");
    dialogs.Choose(package);
    ASSERT_TRUE(window.BuildPackage());
    // The sources change after the build; the package holds what was built.
    ASSERT_TRUE(platform::WriteFileAtomically(third, "changed"));

    const std::string folder = testsupport::MakeSandboxFolder("out");
    List()->selectAll();
    dialogs.Choose(folder);
    window.ExtractFiles();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/x.cob"), "from a");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/y.cob"), "from b");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/big.s16"), big);
}

// Each chosen item in turn: its question, then its file in place. A target
// that cannot be written (a folder in the way) is reported and a Cancel stops
// there; the files before are in place, nothing after, and no temporaries are
// left of the files taken out ahead.
struct InTurnCase {
    const char* name;
    bool folderInTheWay;                   // out/f.cob is a folder, else a file "old"
    std::vector<MessageAnswer> answers;    // to the questions, in order
    std::vector<std::string> questions;    // the names asked about, in order
    std::vector<std::size_t> inPlaceAtAsk; // files written when each question came
    bool reportsIsADirectory;
    char lastWritten; // files 'a' to this one are in place
};

void PrintTo(const InTurnCase& test, std::ostream* out)
{
    *out << test.name;
}

class PackagerExtractInTurn : public PackagerExtract, public testing::WithParamInterface<InTurnCase> {};

TEST_P(PackagerExtractInTurn, StopsAtTheFirstFailureOrCancel)
{
    const InTurnCase& test = GetParam();
    std::vector<PackageFile> files;
    for (char name = 'a'; name <= 'z'; ++name)
        files.push_back({std::string(1, name) + ".cob", std::string(20000, name)});
    window.OpenFileByExtension(SavedPackage("fish.pkg", files));
    const std::string folder = testsupport::MakeSandboxFolder(std::string("in-turn-") + test.name);
    if (test.folderInTheWay)
        testsupport::MakeSandboxFolder(std::string("in-turn-") + test.name + "/f.cob");
    else
        ASSERT_TRUE(platform::WriteFileAtomically(folder + "/f.cob", "old"));
    ASSERT_TRUE(platform::WriteFileAtomically(folder + "/q.cob", "old"));
    auto written = [&] {
        std::size_t count = 0;
        for (const auto& file : files) {
            if (file.Name != "f.cob" || !test.folderInTheWay)
                count += testsupport::ReadFileOrMissing(folder + "/" + file.Name) == file.Data;
        }
        return count;
    };

    std::vector<std::string> questions;
    std::vector<std::size_t> inPlaceAtAsk;
    std::vector<std::string> reports;
    std::size_t answered = 0;
    const auto recorder = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
        if (box.buttons != platform::MessageButtons::YesNoCancel) {
            reports.push_back(box.text);
            return MessageAnswer::OK;
        }
        questions.push_back(box.text);
        inPlaceAtAsk.push_back(written());
        return answered < test.answers.size() ? test.answers[answered++] : MessageAnswer::Cancel;
    });
    List()->selectAll();
    dialogs.Choose(folder);
    window.ExtractFiles();
    platform::SetMessageBoxHandler(recorder);

    std::vector<std::string> expectedQuestions;
    for (const auto& name : test.questions)
        expectedQuestions.push_back(folder + "/" + name + " already exists. Overwrite?");
    EXPECT_EQ(questions, expectedQuestions);
    EXPECT_EQ(inPlaceAtAsk, test.inPlaceAtAsk);
    if (test.reportsIsADirectory) {
        EXPECT_EQ(reports, std::vector<std::string>{
                               "Error " + std::to_string(EISDIR) + ": " + platform::SystemErrorText(EISDIR)});
    } else {
        EXPECT_TRUE(reports.empty());
    }
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.Name;
        const bool inPlace = file.Name[0] <= test.lastWritten;
        const bool old = file.Name == "q.cob" || (file.Name == "f.cob" && !test.folderInTheWay);
        if (file.Name != "f.cob" || !test.folderInTheWay) {
            const std::string found = testsupport::ReadFileOrMissing(path);
            EXPECT_EQ(found == file.Data ? "its data" : found, inPlace ? "its data" : old ? "old" : "<missing>")
                << file.Name;
        }
        const auto entry = static_cast<std::size_t>(file.Name[0] - 'a');
        EXPECT_EQ(window.Definition().Files[entry], inPlace ? path : file.Name) << file.Name;
    }
    const auto kept = static_cast<std::size_t>(test.lastWritten - 'a' + 1) + (test.lastWritten < 'f') + (test.lastWritten < 'q');
    EXPECT_EQ(testsupport::NamesInFolder(folder).size(), kept) << "nothing after the stop, no temporaries";
}

INSTANTIATE_TEST_SUITE_P(
    Items, PackagerExtractInTurn,
    testing::Values(InTurnCase{"AFolderInTheWay", true, {MessageAnswer::Yes, MessageAnswer::Yes}, {"f.cob"}, {5}, true,
                               'e'},
                    InTurnCase{"CancelAtTheSecondQuestion", false, {MessageAnswer::Yes, MessageAnswer::Cancel},
                               {"f.cob", "q.cob"}, {5, 16}, false, 'p'}),
    [](const testing::TestParamInfo<InTurnCase>& info) { return std::string(info.param.name); });

// Extract runs under Build's progress window, with its Cancel: the files put
// in place before it stay, as do those written whole ahead where no file is in
// the way; the rest are dropped, leaving no temporaries, and a box says how
// many were written.
TEST_F(PackagerExtract, ExtractShowsItsProgressAndACancelKeepsTheFilesWrittenWhole)
{
    std::vector<PackageFile> files;
    for (char name = 'a'; name <= 'e'; ++name)
        files.push_back({std::string(1, name) + ".cob", std::string(200000, name)});
    window.OpenFileByExtension(SavedPackage("fish.pkg", files));
    const std::string folder = testsupport::MakeSandboxFolder("out");
    ASSERT_TRUE(platform::WriteFileAtomically(folder + "/c.cob", "old"));

    QString caption;
    QString counts;
    std::vector<std::string> reports;
    // The question about c.cob comes while the progress window shows, and the
    // files after it are written ahead meanwhile: once all their bytes are,
    // Cancel is pressed there, then the question answered Yes.
    const auto recorder = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
        if (box.buttons != platform::MessageButtons::YesNoCancel) {
            reports.push_back(box.text);
            return MessageAnswer::OK;
        }
        auto* progress = qobject_cast<frmBuildProgress*>(QApplication::activeModalWidget());
        EXPECT_NE(progress, nullptr) << "no progress window while extracting";
        if (progress != nullptr) {
            EXPECT_EQ(progress->parentWidget(), &window);
            caption = ChildOf<QLabel>(progress, "lblCaption")->text();
            counts = ChildOf<QLabel>(progress, "lblProgress")->text();
            const QProgressBar* bar = ChildOf<QProgressBar>(progress, "barProgress");
            EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() == bar->maximum(); }, 20000));
            QTest::mouseClick(ChildOf<QPushButton>(progress, "cmdCancel"), Qt::LeftButton);
        }
        return MessageAnswer::Yes;
    });
    List()->selectAll();
    dialogs.Choose(folder);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileExtract"), Qt::LeftButton);
    platform::SetMessageBoxHandler(recorder);

    EXPECT_EQ(caption, QStringLiteral("Extracting files..."));
    EXPECT_TRUE(counts.contains(QStringLiteral("of 5 files"))) << counts.toStdString();
    EXPECT_EQ(reports, std::vector<std::string>{"Extract was cancelled. 4 of the 5 files were written."});
    for (const std::size_t whole : {0u, 1u, 3u, 4u})
        EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/" + files[whole].Name), files[whole].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/c.cob"), "old") << "not replaced after the Cancel";
    EXPECT_EQ(testsupport::NamesInFolder(folder),
              (std::vector<std::string>{"a.cob", "b.cob", "c.cob", "d.cob", "e.cob"})) << "no temporaries";
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{folder + "/a.cob", folder + "/b.cob", "c.cob",
                                                                   folder + "/d.cob", folder + "/e.cob"}));
}

TEST_F(PackagerExtract, ListSortsWithoutCaseAndExtractKeepsTheChosenEntries)
{
    window.OpenFileByExtension(
        SavedPackage("fish.pkg", {{"FISH_REMOVER.RCB", "rcb"}, {"bubble.wav", "wav"}, {"Zebra.cob", "cob"}}));
    EXPECT_EQ(ListTexts(), (QStringList{QStringLiteral("bubble.wav"), QStringLiteral("FISH_REMOVER.RCB"),
                                        QStringLiteral("Zebra.cob")}));
    const std::string folder = testsupport::MakeSandboxFolder("out");
    Select(QStringLiteral("Zebra.cob"));
    Select(QStringLiteral("bubble.wav"));
    dialogs.Choose(folder);
    window.ExtractFiles();
    // The extracted entries are full paths now and sort above the bare name.
    EXPECT_EQ(ListTexts(), (QStringList{Q(folder + "/bubble.wav"), Q(folder + "/Zebra.cob"),
                                        QStringLiteral("FISH_REMOVER.RCB")}));
    QStringList chosen;
    for (const QListWidgetItem* item : List()->selectedItems())
        chosen << item->text();
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{Q(folder + "/Zebra.cob"), Q(folder + "/bubble.wav")}));
}

TEST_F(PackagerExtract, ExtractAfterRemoveStillTakesTheChosenFile)
{
    window.OpenFileByExtension(SavedPackage("fish.pkg", {{"a.cob", "ay"}, {"b.cob", "bee"}}));
    Select(QStringLiteral("a.cob"));
    window.RemoveFiles();
    const std::string folder = testsupport::SandboxFolder();
    Select(QStringLiteral("b.cob"));
    dialogs.Choose(folder);
    window.ExtractFiles();
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/b.cob"), "bee");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/a.cob"), "<missing>");
}

// As the installer does, a name's folder part is dropped and the file lands
// in the chosen folder; the entry names it there from then on.
TEST_F(PackagerExtract, ExtractWritesANameWithAFolderPartUnderItsLastPart)
{
    window.OpenFileByExtension(SavedPackage(
        "fish.pkg", {{"objects\\fish.cob", "cob"}, {"art/fish.s16", "s16"}, {"..\\..\\escape.wav", "wav"}}));
    const std::string folder = testsupport::MakeSandboxFolder("out/in");
    List()->selectAll();
    dialogs.Choose(folder);
    window.ExtractFiles();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/fish.cob"), "cob");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/fish.s16"), "s16");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/escape.wav"), "wav");
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("out")), std::vector<std::string>{"in"});
    EXPECT_EQ(window.Definition().Files,
              (std::vector<std::string>{folder + "/fish.cob", folder + "/fish.s16", folder + "/escape.wav"}));
}

TEST_F(PackagerExtract, ExtractRefusesNamesThatAreNotPlainAfterTheirFolderPart)
{
    for (const char* name : {"objects\\", "sub\\..", "c:fish.cob", "sub/c:fish.cob", "sub\\bell\x07.cob"}) {
        boxes.Clear();
        window.OpenFileByExtension(SavedPackage("evil.pkg", {{"good.cob", "good"}, {name, "evil"}}));
        const std::string folder = testsupport::MakeSandboxFolder("out");
        List()->selectAll();
        dialogs.Choose(folder);
        window.ExtractFiles();
        ASSERT_EQ(boxes.Messages().size(), 1u) << name;
        EXPECT_NE(boxes.Last().text.find("is not a plain file name"), std::string::npos) << name;
        EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{}) << name;
    }
}

// Extract goes ahead in any folder. An extracted entry names its file from
// then on: in the definition where Windows-1252 can hold the path, else in
// the window, whose list and builds use it, and Save says what the
// definition lists by name alone.
TEST_F(PackagerExtract, ExtractGoesAheadInAnyFolderAndTheDefinitionKeepsOnlyPathsItCanHold)
{
    window.OpenFileByExtension(SavedPackage("fish.pkg", {{"fish.cob", "cob"}, {"fish.wav", "wav"}}));
    const std::string cyrillic = testsupport::MakeSandboxFolder("\xD0\x94\xD0\xBE\xD0\xBA");
    List()->selectAll();
    dialogs.Choose(cyrillic);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileExtract"), Qt::LeftButton);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(testsupport::ReadFileOrMissing(cyrillic + "/fish.cob"), "cob");
    EXPECT_EQ(testsupport::ReadFileOrMissing(cyrillic + "/fish.wav"), "wav");
    EXPECT_EQ(ListTexts(), (QStringList{Q(cyrillic + "/fish.cob"), Q(cyrillic + "/fish.wav")}));
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{"fish.cob", "fish.wav"}));

    // A build reads the extracted files where they are.
    ASSERT_TRUE(platform::WriteFileAtomically(cyrillic + "/fish.cob", "changed"));
    const std::string rebuilt = testsupport::SandboxPath("rebuilt.pkg");
    dialogs.Choose(rebuilt);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    Package built;
    ASSERT_TRUE(LoadPackageFile(rebuilt, LinkedZlib(), built));
    ASSERT_EQ(built.Files.size(), 2u);
    EXPECT_EQ(built.Files[0].Data, "changed");
    EXPECT_EQ(built.Files[1].Data, "wav");

    // Opened again, one file goes where the definition can name it, the other where it cannot.
    boxes.Answer(MessageAnswer::No); // the build's new path is not saved
    window.OpenFileByExtension(testsupport::SandboxPath("fish.pkg"));
    const std::string accented = testsupport::MakeSandboxFolder("caf\xC3\xA9");
    Select(QStringLiteral("fish.cob"));
    dialogs.Choose(accented);
    window.ExtractFiles();
    List()->clearSelection();
    Select(QStringLiteral("fish.wav"));
    dialogs.Choose(cyrillic);
    boxes.Answer(MessageAnswer::Yes);
    window.ExtractFiles();
    boxes.Clear();
    EXPECT_EQ(testsupport::ReadFileOrMissing(accented + "/fish.cob"), "cob");
    EXPECT_EQ(window.Definition().Files[0], testsupport::SandboxPath("caf\xE9/fish.cob"));
    EXPECT_EQ(ListTexts(), (QStringList{Q(accented + "/fish.cob"), Q(cyrillic + "/fish.wav")}));

    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    const std::string saved = testsupport::SandboxPath("Fish.pkd");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "The package definition was saved to " + saved +
                                     " without the paths it cannot hold: it holds only Western European "
                                     "(Windows-1252) characters.\n\nIt lists these files by their names alone:\n\n" +
                                     cyrillic + "/fish.wav");
    PackageDefinition read;
    ASSERT_TRUE(ReadPackageDefinition(saved, read));
    EXPECT_EQ(read.Files, (std::vector<std::string>{testsupport::SandboxPath("caf\xE9/fish.cob"), "fish.wav"}));
}

// The files of an opened package are bare names that no folder holds: a
// build would read other files of those names from the current folder, or
// fail on none. It is refused, naming them, until they are extracted.
TEST_F(PackagerExtract, BuildRefusesTheFilesOfAnOpenedPackageUntilTheyAreExtracted)
{
    window.OpenFileByExtension(SavedPackage("fish.pkg", {{"a.cob", "packaged a"}, {"b.wav", "packaged b"}}));
    // Files of the same names in the current folder are other data.
    testsupport::WriteSandboxFile("work/a.cob", "other a");
    testsupport::WriteSandboxFile("work/b.wav", "other b");
    window.DropFiles({testsupport::WriteSandboxFile("c.cob", "added")});
    const std::string built = testsupport::SandboxPath("built.pkg");
    dialogs.Choose(built);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "The package cannot be built: these files are in the package that was opened, "
                                 "and in no folder that a build could read them from:\n\na.cob\nb.wav\n\n"
                                 "Extract them first, then build again.");
    EXPECT_EQ(testsupport::ReadFileOrMissing(built), "<missing>");
    EXPECT_TRUE(ChildOf<QLabel>(window, "lblStatus")->text().isEmpty());

    const std::string folder = testsupport::MakeSandboxFolder("out");
    Select(QStringLiteral("a.cob"));
    dialogs.Choose(folder);
    window.ExtractFiles();
    boxes.Clear();
    dialogs.Choose(built);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("from:\n\nb.wav\n\nExtract"), std::string::npos) << boxes.Last().text;

    List()->clearSelection();
    Select(QStringLiteral("b.wav"));
    window.RemoveFiles();
    boxes.Clear();
    dialogs.Choose(built);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdBuild"), Qt::LeftButton);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    Package package;
    ASSERT_TRUE(LoadPackageFile(built, LinkedZlib(), package));
    ASSERT_EQ(package.Files.size(), 2u);
    EXPECT_EQ(package.Files[0].Data, "packaged a");
    EXPECT_EQ(package.Files[1].Data, "added");
}
