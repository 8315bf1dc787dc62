// Parcelon's window: how it starts, the list of files, its captions and
// questions, and the Windows-1252 names and titles it takes in.
#include "packager_window_fixture.h"

#include "core/package/package_definition.h"
#include "platform/file_io.h"
#include "test_sandbox.h"
#include "window_shot.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace packager;
using namespace package;
using packagertest::Q;
using platform::MessageAnswer;
using testsupport::ChildOf;

namespace {

// Alias of the shared fixture, so each test below reaches the window and the recorders `dialogs`
// and `boxes`, whose answers and choices must be queued before the click or call that asks for
// them.
class PackagerWindow : public packagertest::PackagerWindowFixture {};

} // namespace

TEST_F(PackagerWindow, StartsWithANewDefinition)
{
    // A fresh definition has compression on and Creatures2 off, Extract is disabled with no
    // package to read, and Modified starts false because nothing has been changed yet.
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
    // Minimum and maximum size are equal, so the border cannot be dragged, and the maximize button
    // is left out.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // The fixed height must hold both the menu bar and the central widget, or the bottom controls
    // would be cut off.
    EXPECT_GE(window.height(), window.centralWidget()->height() + window.menuBar()->height());
    // The frame is not known before the window is shown, so it may push it a few pixels.
    const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    // manhattanLength adds the absolute offsets, so an offset of (3,-4) counts as 7 and passes the
    // limit of 8.
    EXPECT_LE(offCentre.manhattanLength(), 8) << offCentre.x() << "," << offCentre.y();
}

TEST_F(PackagerWindow, AddTakesEveryChosenFile)
{
    // The names are crossed on purpose: `a` is b.cob and `b` is a.spr, so Files keeps the order
    // chosen (a, b) while the sorted list shows b's path first.
    const std::string a = testsupport::WriteSandboxFile("b.cob", "b"), b = testsupport::WriteSandboxFile("a.spr", "a");
    dialogs.ChooseMany({a, b});
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    // One click opens the dialog once, and that one multi-select request returns both files.
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Last().title, "Add File...");
    EXPECT_NE(dialogs.Last().flags & platform::OFN_ALLOWMULTISELECT, 0u);
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{a, b}));
    EXPECT_EQ(ListTexts(), (QStringList{Q(b), Q(a)})) << "the list is sorted";
    EXPECT_TRUE(window.Definition().Modified);
}

// A game's folder holds one file of a name, whatever the case of its
// letters: a second file packaged under a name already taken is refused,
// naming both, through the Add dialog and a drop alike.
TEST_F(PackagerWindow, AddRefusesASecondFileOfAPackagedNameInAnyCase)
{
    // Two folders let x.cob and X.COB exist side by side on a case-sensitive disk.
    testsupport::MakeSandboxFolder("dupa");
    testsupport::MakeSandboxFolder("dupb");
    const std::string first = testsupport::WriteSandboxFile("dupa/x.cob", "a");
    const std::string second = testsupport::WriteSandboxFile("dupb/X.COB", "b");
    const std::string other = testsupport::WriteSandboxFile("dupb/y.cob", "y");
    dialogs.ChooseMany({first, second, other});
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    // Only `second` is refused, in one box; `other` still goes in after it, so one bad file does
    // not stop the rest of the batch.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, second + " cannot be added: it would take the packaged name \"x.cob\" of " + first +
                                     ". A game's folder holds one file of a name, whatever the case of its letters.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{first, other}));

    // The dropped path is never written to disk; the refusal comes from its name alone, which
    // clashes with the y.cob already added.
    Drop({testsupport::SandboxPath("dupb/Y.cob")});
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_NE(boxes.Last().text.find("the packaged name \"y.cob\" of " + other + "."), std::string::npos)
        << boxes.Last().text;
    EXPECT_EQ(ListTexts(), (QStringList{Q(first), Q(other)}));
}

// A definition's lines are read without the spaces at their ends: a file
// whose name begins or ends with one is refused, saying why, whether it
// comes alone or among others from the Add dialog or in a drop, so that no
// saved definition names another file than the one added.
TEST_F(PackagerWindow, AddRefusesANameThatBeginsOrEndsWithASpace)
{
    testsupport::MakeSandboxFolder("pk");
    // The trailing space belongs to the file's own name, and the sandbox keeps it.
    const std::string trailing = testsupport::WriteSandboxFile("pk/b.cob ", "spaced");
    const std::string leading = testsupport::WriteSandboxFile("pk/ a.cob", "spaced");
    const std::string plain = testsupport::WriteSandboxFile("pk/b.cob", "plain");
    // The folder " x " has spaces at its ends, but the file c.cob inside it is accepted: the check
    // looks only at the file's own name.
    testsupport::MakeSandboxFolder("pk/ x ");
    const std::string spacedFolder = testsupport::WriteSandboxFile("pk/ x /c.cob", "c");
    // Builds the expected text for a refused path; `where` is "begins" or "ends" and is put into
    // the middle of the message.
    const auto refusal = [](const std::string& path, const char* where) {
        return "\"" + path + "\" cannot be added: its name " + where +
               " with a space. A package definition's lines are read without the spaces at their ends, so a "
               "definition could name another file than this one.";
    };
    dialogs.Choose(trailing);
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, refusal(trailing, "ends"));
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    // The only file was refused, so the definition stays unchanged and is not marked modified.
    EXPECT_FALSE(window.Definition().Modified);

    // Batch of four: leading and trailing are refused, each in its own box in the order chosen,
    // while plain and spacedFolder are added.
    dialogs.ChooseMany({leading, plain, trailing, spacedFolder});
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    ASSERT_EQ(boxes.Messages().size(), 3u);
    EXPECT_EQ(boxes.Messages()[1].text, refusal(leading, "begins"));
    EXPECT_EQ(boxes.Messages()[2].text, refusal(trailing, "ends"));

    // A drop goes through the same name check as the Add dialog, and the file does not have to
    // exist.
    Drop({testsupport::SandboxPath("pk/ d.txt")});
    ASSERT_EQ(boxes.Messages().size(), 4u);
    EXPECT_EQ(boxes.Last().text, refusal(testsupport::SandboxPath("pk/ d.txt"), "begins"));
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{plain, spacedFolder}));

    // Saved and read again, the definition names the files that were added.
    const std::string definition = testsupport::SandboxPath("pk/spaces.pkd");
    // The queued path answers the save dialog that SaveDefinitionAs opens.
    dialogs.Choose(definition);
    ASSERT_TRUE(window.SaveDefinitionAs());
    PackageDefinition saved;
    ASSERT_TRUE(ReadPackageDefinition(definition, saved));
    // The round trip shows that the accepted names, including the spaced folder, survive being
    // written and read again.
    EXPECT_EQ(saved.Files, window.Definition().Files);
}

TEST_F(PackagerWindow, DropAddsGameFilesAndIgnoresOthers)
{
    // A .doc file alone is ignored, so Modified stays false.
    Drop({testsupport::SandboxPath("notes.doc")});
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(window.Definition().Modified);

    const std::string cob = testsupport::SandboxPath("fish.COB"), txt = testsupport::SandboxPath("read.txt");
    // The upper-case .COB is accepted and the .doc between the two game files is skipped; the
    // files keep the order they were dropped in.
    Drop({cob, testsupport::SandboxPath("notes.doc"), txt});
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{cob, txt}));
    EXPECT_TRUE(window.Definition().Modified);
}

TEST_F(PackagerWindow, ADropOnTheTitleBoxAddsTheFileAndLeavesTheTitle)
{
    const std::string cob = testsupport::SandboxPath("fish.cob");
    // Dropped on the title box, the file still goes to the list and the box's text stays empty.
    Drop({cob}, ChildOf<QLineEdit>(window, "txtTitle"));
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{cob}));
    EXPECT_TRUE(ChildOf<QLineEdit>(window, "txtTitle")->text().isEmpty());
}

TEST_F(PackagerWindow, RemoveTakesTheChosenItemOfTheSortedList)
{
    // DropFiles is called directly, so the paths need not exist; Files keeps drop order c, a, b
    // while the list is sorted a, b, c.
    window.DropFiles({"/x/c.cob", "/x/a.cob", "/x/b.cob"});
    // Selecting b (row 1 of the sorted list) must remove Files[2], which shows that removal maps
    // list rows back to definition entries.
    Select(QStringLiteral("/x/b.cob"));
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileRemove"), Qt::LeftButton);
    EXPECT_EQ(window.Definition().Files, (std::vector<std::string>{"/x/c.cob", "/x/a.cob"}));
    Select(QStringLiteral("/x/c.cob"));
    // With both remaining items selected, one click removes both, leaving Files and the list
    // empty.
    Select(QStringLiteral("/x/a.cob"));
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileRemove"), Qt::LeftButton);
    EXPECT_TRUE(window.Definition().Files.empty());
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(PackagerWindow, AboutShowsTheSharedAboutBox)
{
    QString shown;
    // A zero-delay timer runs inside the about box's modal loop; it records the class name and
    // closes the box, so trigger() can return.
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
    // Answers are queued before close(): Yes to saving, then Cancel in the save dialog.
    boxes.Answer(MessageAnswer::Yes);
    dialogs.Cancel();
    // A cancelled save vetoes the close, so close() returns false and the window stays shown.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(boxes.Last().text, "Save changes to this package definition?");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNoCancel);
}

TEST_F(PackagerWindow, TitleTypedIntoTheBoxCountsBeforeOpen)
{
    const std::string pkd = testsupport::SandboxPath("other.pkd");
    // The file uses LF line ends and a long title, which must come back whole.
    ASSERT_TRUE(platform::WriteFileAtomically(pkd, "[Package]\nTitle=A title of more than thirty characters\n"));
    ChildOf<QLineEdit>(window, "txtTitle")->setFocus();
    // Keys typed into the box, with no Return, already count as a change, so opening another file
    // asks to save.
    QTest::keyClicks(ChildOf<QLineEdit>(window, "txtTitle"), QStringLiteral("Fish"));
    // No discards the typed title before the opened file's title replaces it.
    boxes.Answer(MessageAnswer::No);
    window.OpenFileByExtension(pkd);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Save changes to this package definition?");
    EXPECT_EQ(window.Definition().Title, "A title of more than thirty characters");
    EXPECT_EQ(ChildOf<QLineEdit>(window, "txtTitle")->text(), QStringLiteral("A title of more than thirty characters"));
    // The caption takes the opened file's name, and Modified goes back to false.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("other.pkd - Parcelon"));
    EXPECT_FALSE(window.Definition().Modified);
}

TEST_F(PackagerWindow, NewAsksAboutAChangedDefinition)
{
    window.DropFiles({"/x/fish.cob"});
    // Cancel leaves the dropped file in place. The question's wording differs from the one asked
    // at closing.
    boxes.Answer(MessageAnswer::Cancel);
    window.New();
    EXPECT_EQ(boxes.Last().text, "Do you want to save changes to this package definition?");
    EXPECT_EQ(List()->count(), 1);
    boxes.Answer(MessageAnswer::No);
    // No throws away the change and starts an empty, unmodified definition.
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
    // Each check box must be at least as wide as its size hint and end inside the central widget,
    // so no caption is clipped.
    for (const char* name : {"chkCompress", "chkCreatures2"}) {
        auto* box = ChildOf<QCheckBox>(window, name);
        EXPECT_GE(box->width(), box->sizeHint().width()) << name;
        EXPECT_LE(box->geometry().right(), window.centralWidget()->width()) << name;
    }
    // The grab must give a real image with a definition loaded; that image is then passed to
    // SaveShotIfAsked as parcelon.png.
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    testsupport::SaveShotIfAsked(shot, "parcelon.png");
}

// The definition and the package hold names and titles in Windows-1252: a
// character outside it is refused, named, where it would be taken in.
TEST_F(PackagerWindow, NamesAndTitlesOutsideWindows1252AreRefusedNamingTheCharacter)
{
    const std::string fish = testsupport::WriteSandboxFile("fish \xC3\xA9t\xC3\xA9.cob", "cob");
    const std::string cyrillic = testsupport::WriteSandboxFile("\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0.cob", "cob");
    const std::string japanese = testsupport::WriteSandboxFile("fish \xE6\x97\xA5\xE6\x9C\xAC.spr", "spr");
    // Two files go through the Add dialog and one through a drop; each refusal gets its own box,
    // so two boxes are expected.
    dialogs.ChooseMany({fish, cyrillic});
    QTest::mouseClick(ChildOf<QPushButton>(window, "cmdFileAdd"), Qt::LeftButton);
    Drop({japanese});
    // Only `fish` is taken in.
    EXPECT_EQ(ListTexts(), (QStringList{Q(fish)}));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    // The box names the refused file and the first character that cannot be stored, with its code
    // point.
    EXPECT_EQ(boxes.Messages()[0].text, cyrillic + " cannot be added.\n\nThe character \"\xD0\xA0\" (U+0420) cannot be "
                                                   "stored: the games' files hold only Western European "
                                                   "(Windows-1252) characters.");
    EXPECT_EQ(boxes.Messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(boxes.Messages()[0].title, "Parcelon");
    // For the dropped file only the character and code point are checked, not the whole text.
    EXPECT_NE(boxes.Messages()[1].text.find("\"\xE6\x97\xA5\" (U+65E5)"), std::string::npos) << boxes.Last().text;

    auto* title = ChildOf<QLineEdit>(window, "txtTitle");
    title->setText(QStringLiteral("P\u00eache"));
    // Return commits the box's text to the definition.
    QTest::keyClick(title, Qt::Key_Return);
    // The literal is split because a hex escape takes every hex digit after it: without the split,
    // the 'c' of "che" would join the escape.
    EXPECT_EQ(window.Definition().Title, "P\xEA" "che");
    boxes.Clear();
    // A title with characters outside Windows-1252 is typed in but not committed; the save below
    // has to check it.
    title->setText(QString::fromUtf8("\xD0\xA0\xD1\x8B\xD0\xB1\xD0\xB0 \xE6\x97\xA5\xE6\x9C\xAC pack"));
    dialogs.Choose(testsupport::SandboxPath("fish.pkd"));
    ChildOf<QAction>(window, "mnuFileSave")->trigger();
    ASSERT_FALSE(boxes.Empty());
    // Only the first character that cannot be stored is named, even though the title holds more of
    // them.
    EXPECT_EQ(boxes.Messages()[0].text, "The character \"\xD0\xA0\" (U+0420) cannot be stored: the games' files hold "
                                        "only Western European (Windows-1252) characters.");
    // The refused title is dropped from the box and the last stored title comes back.
    EXPECT_EQ(title->text(), QStringLiteral("P\u00eache")) << "the stored title is shown again";
    EXPECT_EQ(window.Definition().Title, "P\xEA" "che");
    // The saved file still holds the stored title as one byte per character, on a line that ends
    // in CRLF.
    EXPECT_NE(testsupport::ReadFileOrMissing(testsupport::SandboxPath("fish.pkd")).find("Title=P\xEA" "che\r\n"),
              std::string::npos);
}
