#include "packager/frm_packager.h"

#include "core/settings/registry_key.h"
#include "packager/format/package_definition.h"
#include "packager/format/package_files.h"
#include "packager/installer_stub.h"
#include "platform/file_dialog_answerer.h"
#include "platform/file_io.h"
#include "platform/message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"
#include "window_shot.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

using namespace packager;
using platform::MessageAnswer;
using testsupport::ChildOf;

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

class PackagerWindow : public testing::Test {
protected:
    PackagerWindow() { window.show(); }


    QListWidget* List() { return ChildOf<QListWidget>(window, "lstFiles"); }

    QStringList ListTexts()
    {
        QStringList texts;
        for (int row = 0; row < List()->count(); ++row)
            texts << List()->item(row)->text();
        return texts;
    }

    void Select(const QString& text)
    {
        const auto items = List()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.front()->setSelected(true);
    }

    void Drop(const std::vector<std::string>& paths, QWidget* target = nullptr)
    {
        if (target == nullptr)
            target = &window;
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& path : paths)
            urls << QUrl::fromLocalFile(Q(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // A package on disk, as a plain file.
    std::string SavedPackage(const std::string& name, std::vector<PackageFile> files, std::uint8_t flags = FlagCompressed)
    {
        Package package;
        package.Flags = flags;
        package.Title = "Fish";
        package.Files = std::move(files);
        const std::string path = testsupport::SandboxPath(name);
        EXPECT_TRUE(SavePackageFile(path, package, LinkedZlib()));
        return path;
    }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    frmPackager window;
};

} // namespace

TEST_F(PackagerWindow, StartsWithANewDefinition)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("UntitledPackage - Parcelon"));
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled());
    EXPECT_TRUE(ChildOf<QCheckBox>(window, "chkCompress")->isChecked());
    EXPECT_FALSE(ChildOf<QCheckBox>(window, "chkCreatures2")->isChecked());
    EXPECT_FALSE(window.Definition().Modified);
    EXPECT_FALSE(ChildOf<QAction>(window, "mnuFileMRUFile0")->isVisible());
}

TEST_F(PackagerWindow, HasAFixedBorderWithoutMaximizeAndStartsCentred)
{
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_GE(window.height(), window.centralWidget()->height() + window.menuBar()->height());
    // The frame is not known before the window is shown, so it may push it a few pixels.
    const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 8) << offCentre.x() << "," << offCentre.y();
}

TEST_F(PackagerWindow, AddTakesEveryChosenFile)
{
    const std::string a = testsupport::WriteSandboxFile("b.cob", "b"), b = testsupport::WriteSandboxFile("a.spr", "a");
    dialogs.ChooseMany({a, b});
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Last().title, "Add File...");
    EXPECT_NE(dialogs.Last().flags & platform::OFN_ALLOWMULTISELECT, 0u);
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{a, b}));
    EXPECT_EQ(ListTexts(), (QStringList{Q(b), Q(a)})) << "the list is sorted";
    EXPECT_TRUE(window.Definition().Modified);
}

TEST_F(PackagerWindow, DropAddsGameFilesAndIgnoresOthers)
{
    Drop({testsupport::SandboxPath("notes.doc")});
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(window.Definition().Modified);

    const std::string cob = testsupport::SandboxPath("fish.COB"), txt = testsupport::SandboxPath("read.txt");
    Drop({cob, testsupport::SandboxPath("notes.doc"), txt});
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{cob, txt}));
    EXPECT_TRUE(window.Definition().Modified);
}

TEST_F(PackagerWindow, ADropOnTheTitleBoxAddsTheFileAndLeavesTheTitle)
{
    const std::string cob = testsupport::SandboxPath("fish.cob");
    Drop({cob}, ChildOf<QLineEdit>(window, "txtTitle"));
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{cob}));
    EXPECT_TRUE(ChildOf<QLineEdit>(window, "txtTitle")->text().isEmpty());
}

TEST_F(PackagerWindow, RemoveTakesTheChosenItemOfTheSortedList)
{
    window.DropFiles({"/x/c.cob", "/x/a.cob", "/x/b.cob"});
    Select(QStringLiteral("/x/b.cob"));
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileRemove"), Qt::LeftButton);
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{"/x/c.cob", "/x/a.cob"}));
    Select(QStringLiteral("/x/c.cob"));
    Select(QStringLiteral("/x/a.cob"));
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileRemove"), Qt::LeftButton);
    EXPECT_TRUE(window.Definition().Files.empty());
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(PackagerWindow, SaveAsksForAPathAndShowsTheFileName)
{
    window.DropFiles({"/x/fish.cob"});
    const std::string path = testsupport::SandboxPath("fish.pkd");
    dialogs.Choose(path);
    EXPECT_TRUE(window.SaveDefinition());
    EXPECT_EQ(dialogs.Last().title, "Save Package Definition As...");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("fish.pkd - Parcelon"));
    EXPECT_FALSE(window.Definition().Modified);
    EXPECT_EQ(testsupport::ReadFileOrMissing(path), PackageDefinitionText(window.Definition()));
    auto* recent = ChildOf<QAction>(window, "mnuFileMRUFile0");
    EXPECT_TRUE(recent->isVisible());
    EXPECT_EQ(recent->text(), QStringLiteral("&1 ") + Q(path));
}

TEST_F(PackagerWindow, SaveAsGivesANameWithoutExtensionTheDefinitionsOwn)
{
    window.DropFiles({"/x/fish.cob"});
    dialogs.Choose(testsupport::SandboxPath("mydef"));
    EXPECT_TRUE(window.SaveDefinitionAs());
    EXPECT_EQ(dialogs.Last().defaultExtension, "pkd");
    EXPECT_EQ(window.DefinitionPath(), testsupport::SandboxPath("mydef.pkd"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("mydef.pkd - Parcelon"));
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("mydef")), "<missing>");
    EXPECT_EQ(testsupport::ReadFileOrMissing(window.DefinitionPath()), PackageDefinitionText(window.Definition()));
}

TEST_F(PackagerWindow, CaptionTakesTheNameAfterEitherSeparator)
{
    window.DropFiles({"/x/fish.cob"});
    const std::string folder = testsupport::MakeSandboxFolder("from windows");
    dialogs.Choose(folder + "/old\\fish.pkd");
    ASSERT_TRUE(window.SaveDefinition());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("fish.pkd - Parcelon"));
}

TEST_F(PackagerWindow, SaveThatFailsSaysSoAndKeepsTheDefinitionChanged)
{
    window.DropFiles({"/x/line\nbreak.cob"});
    dialogs.Choose(testsupport::SandboxPath("fish.pkd"));
    EXPECT_FALSE(window.SaveDefinition());
    EXPECT_EQ(boxes.Last().text, "Unable to save package definition to " + testsupport::SandboxPath("fish.pkd") +
                                     "!\n\nA file path holds a line break.");
    EXPECT_TRUE(window.Definition().Modified);
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("fish.pkd")), "<missing>");
}

TEST_F(PackagerWindow, RecentFilesOutliveTheWindowAndOpenAgain)
{
    const std::string path = testsupport::SandboxPath("fish.pkd");
    window.DropFiles({"/x/fish.cob"});
    dialogs.Choose(path);
    ASSERT_TRUE(window.SaveDefinition());
    ASSERT_TRUE(window.close());
    frmPackager later;
    auto* recent = ChildOf<QAction>(later, "mnuFileMRUFile0");
    ASSERT_TRUE(recent->isVisible());
    recent->trigger();
    EXPECT_EQ(later.DefinitionPath(), path);
    EXPECT_EQ(later.Definition().Files, (std::vector<std::string>{"/x/fish.cob"}));
}

// A file dialog leaves the process in the chosen file's folder. A definition
// opened by a recent path that an older version stored relative to the start
// folder, and the definition a package becomes, are saved where they belong.
TEST_F(PackagerWindow, SaveWritesTheDefinitionThatWasOpenedWhereverTheCurrentFolderWent)
{
    testsupport::MakeSandboxFolder("work/odd");
    testsupport::MakeSandboxFolder("work/out/odd");
    const std::string definition = testsupport::SandboxPath("work/odd/fish.pkd");
    PackageDefinition stored = NewPackageDefinition();
    stored.Title = "Fish";
    ASSERT_TRUE(WritePackageDefinition(definition, stored));
    const std::string package = SavedPackage("work/odd/fish.pkg", {{"fish.cob", "cob"}});
    settings::RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Parcelon\\1.x", true));
    ASSERT_TRUE(key.SetKeyValue("MRUFile0", settings::REG_SZ, std::string("odd/fish.pkd")));
    ASSERT_TRUE(key.SetKeyValue("MRUFile1", settings::REG_SZ, std::string("odd/fish.pkg")));
    ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("work"))));
    frmPackager later;
    ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("work/out"))));
    const auto recent = [&later](int n) {
        return ChildOf<QAction>(later, ("mnuFileMRUFile" + std::to_string(n)).c_str());
    };
    EXPECT_EQ(recent(0)->text(), QStringLiteral("&1 ") + Q(definition));
    EXPECT_EQ(recent(1)->text(), QStringLiteral("&2 ") + Q(package));

    recent(0)->trigger();
    ASSERT_EQ(later.DefinitionPath(), definition);
    later.DropFiles({"/x/new.cob"});
    ASSERT_TRUE(later.SaveDefinition());
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"/x/new.cob"}));

    recent(1)->trigger();
    const std::string besideThePackage = testsupport::SandboxPath("work/odd/Fish.pkd");
    ASSERT_EQ(later.DefinitionPath(), besideThePackage);
    ASSERT_TRUE(later.SaveDefinition());
    ASSERT_TRUE(ReadPackageDefinition(besideThePackage, saved));
    EXPECT_EQ(saved.Files, (std::vector<std::string>{"fish.cob"}));

    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("work/out")), (std::vector<std::string>{"odd"}));
    EXPECT_TRUE(testsupport::NamesInFolder(testsupport::SandboxPath("work/out/odd")).empty());
    EXPECT_EQ(recent(0)->text(), QStringLiteral("&1 ") + Q(besideThePackage));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(PackagerWindow, AboutShowsTheSharedAboutBox)
{
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(box->metaObject()->className());
            box->close();
        }
    });
    ChildOf<QAction>(window, "mnuHelpAbout")->trigger();
    EXPECT_EQ(shown, QStringLiteral("ui_common::frmAbout"));
}

TEST_F(PackagerWindow, CancellingTheSaveDialogAtClosingKeepsTheWindowOpen)
{
    window.DropFiles({"/x/fish.cob"});
    boxes.Answer(MessageAnswer::Yes);
    dialogs.Cancel();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(boxes.Last().text, "Save changes to this package definition?");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNoCancel);
}

TEST_F(PackagerWindow, TitleTypedIntoTheBoxCountsBeforeOpen)
{
    const std::string pkd = testsupport::SandboxPath("other.pkd");
    ASSERT_TRUE(platform::WriteFileAtomically(pkd, "[Package]\nTitle=A title of more than thirty characters\n"));
    ChildOf<QLineEdit>(window, "txtTitle")->setFocus();
    QTest::keyClicks(ChildOf<QLineEdit>(window, "txtTitle"), QStringLiteral("Fish"));
    boxes.Answer(MessageAnswer::No);
    window.OpenFileByExtension(pkd);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Save changes to this package definition?");
    EXPECT_EQ(window.Definition().Title, "A title of more than thirty characters");
    EXPECT_EQ(ChildOf<QLineEdit>(window, "txtTitle")->text(), QStringLiteral("A title of more than thirty characters"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("other.pkd - Parcelon"));
    EXPECT_FALSE(window.Definition().Modified);
}

TEST_F(PackagerWindow, BuildWritesSelfExtractingOrPlainByTheChosenName)
{
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", std::string(2000, 'c'))});
    ChildOf<QLineEdit>(window, "txtTitle")->setText(QStringLiteral("Fish"));
    const std::string exe = testsupport::SandboxPath("Fish.EXE");
    dialogs.Choose(exe);
    ASSERT_TRUE(window.BuildPackage());
    EXPECT_EQ(dialogs.Last().title, "Build Package...");
    EXPECT_EQ(dialogs.Last().fileName, "Fish.exe");
    EXPECT_EQ(dialogs.Last().filterIndex, 1);
    const std::string stub(InstallerStub());
    const std::string built = testsupport::ReadFileOrMissing(exe);
    ASSERT_GT(built.size(), stub.size() + 4);
    EXPECT_EQ(built.substr(0, stub.size()), stub);
    EXPECT_EQ(built.substr(stub.size(), 5), "PKG01");
    struct stat info {};
    ASSERT_EQ(::stat(exe.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled());
    EXPECT_EQ(window.Definition().PackageFilename, exe);
    EXPECT_TRUE(window.Definition().Modified);

    const std::string plain = testsupport::SandboxPath("Fish.bin");
    dialogs.Choose(plain, 1);
    ASSERT_TRUE(window.BuildPackage());
    EXPECT_EQ(dialogs.Last().fileName, exe) << "the last package is proposed";
    EXPECT_EQ(testsupport::ReadFileOrMissing(plain).substr(0, 5), "PKG01");
    EXPECT_EQ(testsupport::ReadFileOrMissing(plain), built.substr(stub.size(), built.size() - stub.size() - 4));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(PackagerWindow, BuildStopsAtASourceThatCannotBeRead)
{
    const std::string missing = testsupport::SandboxPath("gone.cob");
    window.DropFiles({missing});
    const std::string out = testsupport::SandboxPath("out.pkg");
    dialogs.Choose(out);
    EXPECT_FALSE(window.BuildPackage());
    EXPECT_EQ(boxes.Last().text, "Could not open " + missing + " for reading!");
    EXPECT_EQ(testsupport::ReadFileOrMissing(out), "<missing>");
    EXPECT_TRUE(ChildOf<QLabel>(window, "lblStatus")->text().isEmpty());
}

TEST_F(PackagerWindow, OpeningAPackageTurnsItIntoADefinition)
{
    const std::string path = SavedPackage("fish.pkg", {{"fish.cob", "cob"}, {"a.wav", "wav"}}, FlagCreatures2);
    window.OpenFileByExtension(path);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fish.pkd - Parcelon"));
    EXPECT_EQ(ListTexts(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("fish.cob")}));
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled());
    EXPECT_FALSE(ChildOf<QCheckBox>(window, "chkCompress")->isChecked());
    EXPECT_TRUE(ChildOf<QCheckBox>(window, "chkCreatures2")->isChecked());
    EXPECT_FALSE(window.Definition().Modified);
    EXPECT_EQ(window.DefinitionPath(), testsupport::SandboxPath("Fish.pkd")) << "beside the package";
}

TEST_F(PackagerWindow, DecompressionErrorFailsTheOpenWithZlibsCode)
{
    const std::string bytes = std::string("PKG01\x01\x04" "Fish\x01\x00\x01\x00" "a\x0A\x00\x00\x00\x04\x00\x00\x00" "junk", 28);
    const std::string path = testsupport::SandboxPath("bad.pkg");
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
    window.OpenFileByExtension(path);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Compress error: -3");
    EXPECT_EQ(boxes.Last().title, "Parcelon");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::None);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("UntitledPackage - Parcelon"));
    EXPECT_FALSE(ChildOf<QPushButton>(window, "cmdFileExtract")->isEnabled());
}

TEST_F(PackagerWindow, ExtractWritesTheChosenItemsAndAsksBeforeReplacing)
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

TEST_F(PackagerWindow, ExtractAfterABuildReadsTheBuiltFilesBack)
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

class PackagerWindowExtractInTurn : public PackagerWindow, public testing::WithParamInterface<InTurnCase> {};

TEST_P(PackagerWindowExtractInTurn, StopsAtTheFirstFailureOrCancel)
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
    Items, PackagerWindowExtractInTurn,
    testing::Values(InTurnCase{"AFolderInTheWay", true, {MessageAnswer::Yes, MessageAnswer::Yes}, {"f.cob"}, {5}, true,
                               'e'},
                    InTurnCase{"CancelAtTheSecondQuestion", false, {MessageAnswer::Yes, MessageAnswer::Cancel},
                               {"f.cob", "q.cob"}, {5, 16}, false, 'p'}),
    [](const testing::TestParamInfo<InTurnCase>& info) { return std::string(info.param.name); });

TEST_F(PackagerWindow, ListSortsWithoutCaseAndExtractKeepsTheChosenEntries)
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

TEST_F(PackagerWindow, ExtractAfterRemoveStillTakesTheChosenFile)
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
TEST_F(PackagerWindow, ExtractWritesANameWithAFolderPartUnderItsLastPart)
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

TEST_F(PackagerWindow, ExtractRefusesNamesThatAreNotPlainAfterTheirFolderPart)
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

TEST_F(PackagerWindow, NewAsksAboutAChangedDefinition)
{
    window.DropFiles({"/x/fish.cob"});
    boxes.Answer(MessageAnswer::Cancel);
    window.New();
    EXPECT_EQ(boxes.Last().text, "Do you want to save changes to this package definition?");
    EXPECT_EQ(List()->count(), 1);
    boxes.Answer(MessageAnswer::No);
    window.New();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(window.Definition().Modified);
}

TEST_F(PackagerWindow, CaptionsFitTheirControlsWithADefinitionLoaded)
{
    window.DropFiles({"/home/author/objects/fish.cob", "/home/author/objects/fish.spr",
                      "/home/author/sounds/splash.wav", "/home/author/readme.txt"});
    ChildOf<QLineEdit>(window, "txtTitle")->setText(QStringLiteral("Fish and Chips"));
    ChildOf<QCheckBox>(window, "chkCreatures2")->setChecked(true);
    for (const char* name : {"chkCompress", "chkCreatures2"}) {
        auto* box = ChildOf<QCheckBox>(window, name);
        EXPECT_GE(box->width(), box->sizeHint().width()) << name;
        EXPECT_LE(box->geometry().right(), window.centralWidget()->width()) << name;
    }
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    testsupport::SaveShotIfAsked(shot, "parcelon.png");
}

// Two windows of the program: the one closed last adds its file to the recent
// files as stored then, keeping the other's.
TEST_F(PackagerWindow, TwoWindowsKeepEachOthersRecentFiles)
{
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
    EXPECT_EQ(ChildOf<QAction>(later, "mnuFileMRUFile0")->text(),
              QStringLiteral("&1 ") + QString::fromStdString(first));
    EXPECT_EQ(ChildOf<QAction>(later, "mnuFileMRUFile1")->text(),
              QStringLiteral("&2 ") + QString::fromStdString(second));
}

// A hand-edited FileCount that lies: the definition opens with every File line
// it holds, says what was wrong and counts as changed, so that saving writes
// every file.
TEST_F(PackagerWindow, ADefinitionWhoseCountLiesOpensWithEveryFileAndSaysSo)
{
    const std::pair<const char*, const char*> counts[] = {
        {"99999", "its FileCount is 99999, but it lists 3 files"},
        {"-3", "its FileCount \"-3\" is no number of files, and it lists 3 files"},
        {"2", "its FileCount is 2, but it lists 3 files"}};
    const std::string path = testsupport::SandboxPath("lying.pkd");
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
        EXPECT_TRUE(window.Definition().Modified) << count;

        ChildOf<QAction>(window, "mnuFileSave")->trigger();
        EXPECT_FALSE(window.Definition().Modified) << count;
        EXPECT_EQ(testsupport::ReadFileOrMissing(path), "[Package]\r\nTitle=Fish\r\nCompressFiles=False\r\n"
                                                        "Creatures2=False\r\nFileCount=3\r\n\r\n[Files]\r\n"
                                                        "File0=/x/a.cob\r\nFile1=/x/b.spr\r\nFile2=/x/c.wav\r\n")
            << count;
    }
}

// With no title there is no name to give the definition or the package: the
// definition stays untitled, Save asks for a name and Build proposes none.
TEST_F(PackagerWindow, APackageWithoutATitleOpensUntitledAndSaveAsksForAName)
{
    for (const char* title : {"", "   "}) {
        Package package;
        package.Flags = FlagCompressed;
        package.Title = title;
        package.Files = {{"fish.cob", "cob"}};
        const std::string path = testsupport::SandboxPath("untitled.pkg");
        ASSERT_TRUE(SavePackageFile(path, package, LinkedZlib()));
        window.OpenFileByExtension(path);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("UntitledPackage - Parcelon")) << '"' << title << '"';
        EXPECT_EQ(window.DefinitionPath(), "");

        dialogs.Cancel();
        ChildOf<QAction>(window, "mnuFileBuild")->trigger();
        EXPECT_EQ(dialogs.Last().title, "Build Package...");
        EXPECT_EQ(dialogs.Last().fileName, "") << '"' << title << '"';

        const std::string chosen = testsupport::SandboxPath("chosen.pkd");
        dialogs.Choose(chosen);
        ChildOf<QAction>(window, "mnuFileSave")->trigger();
        EXPECT_EQ(dialogs.Last().title, "Save Package Definition As...");
        EXPECT_EQ(testsupport::ReadFileOrMissing(chosen), PackageDefinitionText(window.Definition()));
        EXPECT_FALSE(window.Definition().Modified);
        for (const std::string& hidden : {std::string(title) + ".pkd", testsupport::SandboxPath(std::string(title) + ".pkd")})
            EXPECT_FALSE(std::filesystem::exists(hidden)) << hidden;
        window.New();
    }
    dialogs.Cancel();
    window.BuildPackage();
    EXPECT_EQ(dialogs.Last().fileName, "") << "a new definition has no title either";
}

// The definition and the package hold names and titles in Windows-1252: a
// character outside it is refused, named, where it would be taken in.
TEST_F(PackagerWindow, NamesAndTitlesOutsideWindows1252AreRefusedNamingTheCharacter)
{
    const std::string fish = testsupport::WriteSandboxFile("fish \xC3\xA9t\xC3\xA9.cob", "cob");
    const std::string cyrillic = testsupport::WriteSandboxFile("\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0.cob", "cob");
    const std::string japanese = testsupport::WriteSandboxFile("fish \xE6\x97\xA5\xE6\x9C\xAC.spr", "spr");
    dialogs.ChooseMany({fish, cyrillic});
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    Drop({japanese});
    EXPECT_EQ(ListTexts(), (QStringList{Q(fish)}));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Messages()[0].text, cyrillic + " cannot be added.\n\nThe character \"\xD0\xA0\" (U+0420) cannot be "
                                                   "stored: the games' files hold only Western European "
                                                   "(Windows-1252) characters.");
    EXPECT_EQ(boxes.Messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(boxes.Messages()[0].title, "Parcelon");
    EXPECT_NE(boxes.Messages()[1].text.find("\"\xE6\x97\xA5\" (U+65E5)"), std::string::npos) << boxes.Last().text;

    auto* title = ChildOf<QLineEdit>(window, "txtTitle");
    title->setText(QStringLiteral("P\u00eache"));
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(window.Definition().Title, "P\xEA" "che");
    boxes.Clear();
    title->setText(QString::fromUtf8("\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0 \xE6\x97\xA5\xE6\x9C\xAC pack"));
    dialogs.Choose(testsupport::SandboxPath("fish.pkd"));
    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    ASSERT_FALSE(boxes.Empty());
    EXPECT_EQ(boxes.Messages()[0].text, "The character \"\xD0\xA0\" (U+0420) cannot be stored: the games' files hold "
                                        "only Western European (Windows-1252) characters.");
    EXPECT_EQ(title->text(), QStringLiteral("P\u00eache")) << "the stored title is shown again";
    EXPECT_EQ(window.Definition().Title, "P\xEA" "che");
    EXPECT_NE(testsupport::ReadFileOrMissing(testsupport::SandboxPath("fish.pkd")).find("Title=P\xEA" "che\r\n"),
              std::string::npos);
}

// Paths are used as chosen; where the definition is to keep one (the last
// package built, the path of an extracted file), a path it cannot hold in
// Windows-1252 is refused, naming the character, before anything is written.
TEST_F(PackagerWindow, BuildTakesAPathTheDefinitionCanHoldAndRefusesOthersNamingTheCharacter)
{
    window.DropFiles({testsupport::WriteSandboxFile("fish.cob", "cob")});
    const std::string accented = testsupport::MakeSandboxFolder("caf\xC3\xA9") + "/P\xC3\xAA" "che.exe";
    dialogs.Choose(accented);
    ASSERT_TRUE(window.BuildPackage());
    EXPECT_EQ(testsupport::ReadFileOrMissing(accented).substr(InstallerStub().size(), 5), "PKG01");
    EXPECT_EQ(window.Definition().PackageFilename, testsupport::SandboxPath("caf\xE9/P\xEA" "che.exe"));

    const std::string cyrillic = testsupport::MakeSandboxFolder("\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0") + "/fish.pkg";
    dialogs.Choose(cyrillic);
    EXPECT_FALSE(window.BuildPackage());
    EXPECT_EQ(dialogs.Last().fileName, accented) << "the last package is proposed as it was chosen";
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "The package cannot be built as " + cyrillic +
                                     ": the package definition could not name it.\n\nThe character \"\xD0\xA0\" "
                                     "(U+0420) cannot be stored: the games' files hold only Western European "
                                     "(Windows-1252) characters.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(testsupport::ReadFileOrMissing(cyrillic), "<missing>");
    EXPECT_EQ(window.Definition().PackageFilename, testsupport::SandboxPath("caf\xE9/P\xEA" "che.exe"));
}

TEST_F(PackagerWindow, ExtractRefusesAFolderTheDefinitionWouldHaveToNameAndCannotHold)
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
