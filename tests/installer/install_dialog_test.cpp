/*
 * Drives the install dialog, the overwrite question and the about box through Qt's test tools. The
 * fixture gives each of four folder roles its own sandbox folder per game and builds a package of
 * two files. Each test builds an InstallDialog from the package and the GameFolders and may edit
 * its folder boxes. It then clicks IDOK or calls Install and checks the files written, Outcome and
 * the recorded message boxes. Windows paths typed into a box go through the sandbox's wine prefix
 * or are refused with a Critical box. Folder pickers are answered by a FileDialogAnswerer.
 */
#include "installer/about_dialog.h"
#include "installer/install_dialog.h"
#include "installer/overwrite_dialog.h"

#include "file_dialog_answerer.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"
#include "window_shot.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using testsupport::ChildOf;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

class InstallDialogTest : public testing::Test {
protected:
    // Every role gets a distinct folder, so a file written into the wrong role's folder would be
    // missed by the checks.
    InstallDialogTest()
    {
        for (int role = 0; role < FolderRoleCount; ++role) {
            c1[role] = testsupport::MakeSandboxFolder("c1_" + std::to_string(role));
            c2[role] = testsupport::MakeSandboxFolder("c2_" + std::to_string(role));
        }
        folders.creatures1 = c1;
        folders.creatures2 = c2;
        package.Title = "Fish";
        package.Files = {{"fish.cob", "cob bytes"}, {"fish.wav", "wav bytes"}};
    }

    FolderSet c1, c2;
    GameFolders folders;
    package::Package package;
    platform::MessageRecorder boxes;
};

// Grabs the window's pixels; SaveShotIfAsked decides whether they are written.
void SaveShot(QWidget& window, const char* name)
{
    testsupport::SaveShotIfAsked(window.grab(), name);
}

} // namespace

TEST_F(InstallDialogTest, ShowsTheFoldersOfThePackagesGame)
{
    for (bool creatures2 : {false, true}) {
        package.Flags = creatures2 ? package::FlagCreatures2 : 0;
        InstallDialog dialog(package, folders);
        const FolderSet& expected = creatures2 ? c2 : c1;
        for (int role = 0; role < FolderRoleCount; ++role)
            EXPECT_EQ(dialog.FolderEdit(FolderRole(role))->text(), Q(expected[role]));
        // The window title is the package title, then the program name.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fish - Deployra"));
    }
}

TEST_F(InstallDialogTest, InstallWritesIntoTheTypedFoldersWithOrWithoutTrailingSlash)
{
    InstallDialog dialog(package, folders);
    // A trailing slash on the typed folder must not change where fish.cob lands.
    dialog.FolderEdit(CobFolder)->setText(Q(c1[CobFolder] + "/"));
    dialog.show();
    SaveShot(dialog, "install_dialog.png");
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(ChildOf<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Outcome(), InstallOutcome::Complete);
    EXPECT_EQ(testsupport::ReadFileOrMissing(c1[CobFolder] + "/fish.cob"), "cob bytes");
    // fish.cob went to the Cob folder and fish.wav to the Sound folder.
    EXPECT_EQ(testsupport::ReadFileOrMissing(c1[SoundFolder] + "/fish.wav"), "wav bytes");
    ASSERT_FALSE(boxes.Empty());
    EXPECT_EQ(boxes.Last().text, "Installation complete.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Information);
}

// The copy runs without the event loop, so the progress window is on screen
// before the first file is written: the question about the first file finds it
// there; a close box pressed meanwhile does not end the dialog under the copy.
TEST_F(InstallDialogTest, TheProgressWindowIsOnScreenAsSoonAsCopyingStarts)
{
    // An existing fish.cob makes the overwrite question come up for the first file.
    ASSERT_TRUE(platform::WriteFileAtomically(c1[CobFolder] + "/fish.cob", "old"));
    InstallDialog dialog(package, folders);
    bool asked = false;
    // The question is replaced by this callback, which answers No as the int the dialog expects.
    // fish.cob keeps "old" and the copy goes on to fish.wav.
    dialog.SetOverwriteQuestion([&](const std::string&) {
        asked = true;
        auto* progress = ChildOf<QDialog>(dialog, "IDD_PROGRESS");
        if (progress != nullptr) {
            EXPECT_TRUE(progress->isVisible());
            EXPECT_TRUE(progress->windowHandle() != nullptr && progress->windowHandle()->isExposed());
            // Closing the progress window and the dialog during the copy must not end either.
            progress->close();
            EXPECT_TRUE(progress->isVisible()) << "the progress window has no close of its own";
        }
        dialog.close();
        EXPECT_TRUE(dialog.isVisible()) << "the install dialog stays while it copies";
        return static_cast<int>(OverwriteMode::No);
    });
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Install returns only after the whole copy has finished.
    dialog.Install();
    EXPECT_TRUE(asked);
    EXPECT_EQ(finished.count(), 1);
    // Skipping a file still counts as a complete install.
    EXPECT_EQ(dialog.Outcome(), InstallOutcome::Complete);
    EXPECT_EQ(testsupport::ReadFileOrMissing(c1[SoundFolder] + "/fish.wav"), "wav bytes");
}

TEST_F(InstallDialogTest, FolderThatFailsItsCheckKeepsTheDialogOpen)
{
    const std::string file = testsupport::SandboxPath("file");
    ASSERT_TRUE(platform::WriteFileAtomically(file, "x"));
    InstallDialog dialog(package, folders);
    // The Sprite box is checked before the Sound box, so the empty Sound box is never reached.
    dialog.FolderEdit(SpriteFolder)->setText(Q(file));
    dialog.FolderEdit(SoundFolder)->setText(QString());
    dialog.show();
    dialog.Install();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Outcome().has_value());
    ASSERT_EQ(boxes.Messages().size(), 1u) << "the later folders are not examined";
    EXPECT_EQ(boxes.Last().text, file + " is not a folder.");
    // The Cob folder was valid, yet nothing is copied once any folder fails.
    EXPECT_EQ(testsupport::ReadFileOrMissing(c1[CobFolder] + "/fish.cob"), "<missing>");
}

// A folder typed the Windows way is a folder of the games' Wine prefix, found
// there as the registry's folders are; without a prefix that maps it, it is
// refused, and never becomes a folder whose name holds a backslash.
TEST_F(InstallDialogTest, AWindowsPathTypedIsTakenThroughThePrefixsDrives)
{
    // The typed path differs in case and ends in a backslash; it must still reach this folder. The
    // prefix has only drive_c and no dosdevices link.
    const std::string objects = testsupport::MakeSandboxFolder("wine/drive_c/Program Files/Creatures 2/Objects");
    InstallDialog dialog(package, folders);
    dialog.FolderEdit(CobFolder)->setText(QStringLiteral("C:\\Program Files\\CREATURES 2\\objects\\"));
    dialog.show();
    dialog.Install();
    EXPECT_EQ(dialog.Outcome(), InstallOutcome::Complete);
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), "cob bytes");
    ASSERT_FALSE(boxes.Empty());
    EXPECT_EQ(boxes.Last().text, "Installation complete.");
}

TEST_F(InstallDialogTest, AWindowsPathThatNoPrefixMapsIsRefused)
{
    // The prefix the installer looks for, which is not made until later.
    const std::string prefix = testsupport::SandboxPath("wine");
    struct Case {
        const char* typed;
        std::string message;
    };
    // The first case has a drive but no prefix; the second has a backslash but no drive.
    const Case cases[] = {
        {"C:\\Program Files\\Creatures 2\\Objects\\",
         "C:\\Program Files\\Creatures 2\\Objects\\ is a Windows path, but there is no Wine prefix at " + prefix +
             " to find it in. Type the folder as a path of this system, or set WINEPREFIX to the games' prefix."},
        {"Objects\\New",
         "Objects\\New is no folder: a \"\\\" separates folders only in a Windows path, which begins with its "
         "drive (C:\\...)."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // Cleared so each case counts only its own box.
        boxes.Clear();
        InstallDialog dialog(package, folders);
        dialog.FolderEdit(SoundFolder)->setText(QString::fromUtf8(test.typed));
        dialog.show();
        dialog.Install();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Outcome().has_value());
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, test.message);
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Critical);
    }
    // The sandbox's work folder stays empty, so no folder was made with the typed text as its
    // name.
    EXPECT_EQ(QDir(Q(testsupport::SandboxPath("work"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList()) << "no folder of that literal name";

    // Once drive_c exists the prefix is found, but D: still has no drive and gets its own message.
    testsupport::MakeSandboxFolder("wine/drive_c");
    boxes.Clear();
    InstallDialog dialog(package, folders);
    dialog.FolderEdit(SoundFolder)->setText(QStringLiteral("D:\\Sounds"));
    dialog.Install();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "D:\\Sounds is a Windows path, but the Wine prefix at " + prefix +
                                     " has no drive D:. Type the folder as a path of this system.");
}

// Windows reads "C:Games" from the folder a program stands in on drive C:,
// which the installer has none of: it is refused, even where the prefix maps
// the drive, and never made as a folder of that name.
TEST_F(InstallDialogTest, ADriveWithoutABackslashIsRefused)
{
    // Drive C: is mapped here, yet a drive without a backslash is still refused.
    const std::string driveC = testsupport::MakeSandboxFolder("wine/drive_c");
    const std::pair<const char*, const char*> cases[] = {
        {"C:Games", "C:Games is no folder: a Windows path has a \"\\\" after its drive, as in C:\\Games."},
        {"c:Creatures/Sounds", "c:Creatures/Sounds is no folder: a Windows path has a \"\\\" after its drive, as "
                               "in c:\\Creatures/Sounds."},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        InstallDialog dialog(package, folders);
        dialog.FolderEdit(CobFolder)->setText(QString::fromUtf8(typed));
        dialog.show();
        dialog.Install();
        EXPECT_FALSE(dialog.Outcome().has_value());
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, message);
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Critical);
    }
    // Neither work nor drive_c gains an entry.
    for (const std::string& folder : {testsupport::SandboxPath("work"), driveC})
        EXPECT_EQ(QDir(Q(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList()) << folder;
}

TEST_F(InstallDialogTest, BrowseButtonPutsThePickedFolderIntoItsRow)
{
    platform::FileDialogAnswerer dialogs;
    InstallDialog dialog(package, folders);
    const std::string picked = testsupport::MakeSandboxFolder("picked");
    // The answers are queued: the first browse picks the folder, the second is cancelled.
    dialogs.Choose(picked);
    dialogs.Cancel();
    auto* browse = ChildOf<QPushButton>(dialog, "IDC_BROWSESPRITE");
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(dialog.FolderEdit(SpriteFolder)->text(), Q(picked));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Last().title, "Select folder to extract files into:");
    // The picker opens at the folder the box proposed.
    EXPECT_EQ(dialogs.Last().fileName, c1[SpriteFolder]);
    QTest::mouseClick(browse, Qt::LeftButton);
    // A cancelled pick leaves the box as it was.
    EXPECT_EQ(dialog.FolderEdit(SpriteFolder)->text(), Q(picked));
}

// A path longer than its box shows its end, proposed or picked: the character
// at the box's right edge is the last.
TEST_F(InstallDialogTest, FolderBoxesShowTheEndOfALongPath)
{
    const std::string deep = testsupport::MakeSandboxFolder(
        "a folder with a long name/another folder with a long name/Creatures Adventures/Sprites");
    // The Sprite box shows the long path as proposed, while the Cob box gets it from the picker.
    folders.creatures1[SpriteFolder] = deep;
    platform::FileDialogAnswerer dialogs;
    dialogs.Choose(deep);
    InstallDialog dialog(package, folders);
    dialog.show();
    QTest::mouseClick(ChildOf<QPushButton>(dialog, "IDC_BROWSECOB"), Qt::LeftButton);
    SaveShot(dialog, "install_dialog_long_paths.png");
    for (const FolderRole role : {SpriteFolder, CobFolder}) {
        QLineEdit* edit = dialog.FolderEdit(role);
        ASSERT_EQ(edit->text(), Q(deep));
        // Asserts the precondition that the text is wider than its box; otherwise the check below
        // proves nothing.
        ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width()) << "the path is longer than its box";
        // The box is rendered before character positions are read from it.
        edit->grab();
        // The point sits 4 pixels inside the right edge, at half height. The last or next-to-last
        // character there means the path's end is shown.
        const QPoint rightEdge(edit->width() - 4, edit->height() / 2);
        EXPECT_GE(edit->cursorPositionAt(rightEdge), edit->text().size() - 1) << role;
    }
}

TEST_F(InstallDialogTest, CancelAndEscapeEndWithoutInstalling)
{
    InstallDialog dialog(package, folders);
    dialog.show();
    // Escape rejects the dialog: nothing is copied and no box is shown.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(testsupport::ReadFileOrMissing(c1[CobFolder] + "/fish.cob"), "<missing>");
    EXPECT_TRUE(boxes.Empty());
}

TEST(InstallDialogOverwriteQuestion, ButtonsGiveTheirAnswersAndEnterSaysNo)
{
    // exec returns 1 to 4 by button; "&" marks each caption's shortcut letter.
    const std::pair<const char*, int> buttons[] = {{"&Yes", 1}, {"Yes to &all", 2}, {"&No", 3}, {"No to a&ll", 4}};
    for (const auto& [caption, answer] : buttons) {
        OverwriteDialog dialog(QStringLiteral("fish.cob"), nullptr);
        QPushButton* button = nullptr;
        for (auto* each : dialog.findChildren<QPushButton*>()) {
            if (each->text() == QLatin1String(caption))
                button = each;
        }
        ASSERT_NE(button, nullptr) << caption;
        // The zero-delay timer fires once exec's event loop runs and clicks the button.
        QTimer::singleShot(0, button, [button] { button->click(); });
        EXPECT_EQ(dialog.exec(), answer) << caption;
    }

    // Markup and an ampersand in a name must come out literally.
    for (const QString& name : {QStringLiteral("<b>fish.cob"), QStringLiteral("a&b.cob")}) {
        OverwriteDialog named(name, nullptr);
        const auto* text = ChildOf<QLabel>(named, "IDC_OVERWRITETEXT");
        EXPECT_EQ(text->text(), name + QStringLiteral(" already exists. Do you wish to overwrite it?"));
        EXPECT_EQ(text->textFormat(), Qt::PlainText) << "a name is never read as markup";
    }

    OverwriteDialog dialog(QStringLiteral("fish.cob"), nullptr);
    EXPECT_EQ(ChildOf<QLabel>(dialog, "IDC_OVERWRITETEXT")->text(),
              QStringLiteral("fish.cob already exists. Do you wish to overwrite it?"));
    dialog.show();
    // Escape is ignored and the dialog stays open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Escape does nothing";
    SaveShot(dialog, "overwrite_dialog.png");
    // Return presses the default button, No, which gives 3.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), 3);
}

TEST(InstallDialogAbout, NamesTheProgramAndItsHomePage)
{
    AboutDialog about(nullptr);
    QStringList texts;
    for (auto* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Deployra v1.44")));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) {
        // Only the start of the home page line is compared.
        return text.startsWith(QStringLiteral("To find out more about Parcelon and Deployra, visit the Zephyd homepage at http"));
    }));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Deployra"));
    about.show();
    SaveShot(about, "about_deployra.png");
}
