// Extract in Parcelon's window: which files are written where, the questions
// before replacing, and the names and folders it refuses.
#include "packager_window_fixture.h"

#include "platform/file_io.h"
#include "test_sandbox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

using namespace packager;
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
    const std::string second = testsupport::WriteSandboxFile("b/x.cob", "from b");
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
    boxes.Answer(MessageAnswer::Yes);
    window.ExtractFiles();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, folder + "/x.cob already exists. Overwrite?") << "the two share a name";
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/x.cob"), "from b");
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

// The definition keeps the path of an extracted file: a folder it cannot name
// in Windows-1252 is refused, naming the character, before anything is written.
TEST_F(PackagerExtract, ExtractRefusesAFolderTheDefinitionWouldHaveToNameAndCannotHold)
{
    window.OpenFileByExtension(SavedPackage("fish.pkg", {{"fish.cob", "cob"}, {"fish.wav", "wav"}}));
    const std::string cyrillic = testsupport::MakeSandboxFolder("\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0");
    List()->selectAll();
    dialogs.Choose(cyrillic);
    window.ExtractFiles();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Nothing was extracted: the package definition could not name " + cyrillic +
                                     "/fish.cob.\n\nThe character \"\xD0\xA0\" (U+0420) cannot be stored: the "
                                     "games' files hold only Western European (Windows-1252) characters.");
    EXPECT_EQ(testsupport::NamesInFolder(cyrillic), std::vector<std::string>{});
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{"fish.cob", "fish.wav"}));

    const std::string accented = testsupport::MakeSandboxFolder("caf\xC3\xA9");
    List()->clearSelection();
    Select(QStringLiteral("fish.cob"));
    dialogs.Choose(accented);
    window.ExtractFiles();
    EXPECT_EQ(testsupport::ReadFileOrMissing(accented + "/fish.cob"), "cob");
    EXPECT_EQ(window.Definition().Files[0], testsupport::SandboxPath("caf\xE9/fish.cob"));
    EXPECT_EQ(ListTexts(), (QStringList{Q(accented + "/fish.cob"), QStringLiteral("fish.wav")}));

    // An entry that names its source already keeps it: nothing to store, nothing refused.
    boxes.Clear();
    dialogs.Choose(cyrillic);
    window.ExtractFiles();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(testsupport::ReadFileOrMissing(cyrillic + "/fish.cob"), "cob");
    EXPECT_EQ(window.Definition().Files[0], testsupport::SandboxPath("caf\xE9/fish.cob"));
}
