/*
 * Tests the main window end to end through the fixture. It covers start-up state, command-line
 * loading, opening, converting and saving each sprite type, the recent-file list and the prompts
 * on close and on overwrite. It also covers settings written at close, drag and drop, and how keys
 * and Tab move between the grid and the text boxes. Each test starts the window itself and sets
 * the answers for message boxes and file dialogs before the action that raises them.
 */
#include "frambly_window_fixture.h"

#include "core/settings/registry_key.h"
#include "test_sandbox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

using namespace frambly_test;
using platform::MessageAnswer;

namespace {

// Sends a drag-enter carrying the paths as file URLs and, if asked, the drop as well. The result
// says only whether the enter was accepted, so a test checks what a drop opened through the window
// title.
bool DropIsAccepted(QWidget* target, const std::vector<std::string>& paths, bool drop = false)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& path : paths)
        urls << QUrl::fromLocalFile(Q(path));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (drop) {
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    return enter.isAccepted();
}

} // namespace

TEST_F(FramblyWindow, StartsUntitledWithoutATypeOrRecentFiles)
{
    Start();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [Untitled]"));
    // No type button is checked until a file is loaded or a type is chosen.
    for (const char* option : {"optSPR", "optS16555", "optS16565"})
        EXPECT_FALSE(ChildOf<QRadioButton>(window, option)->isChecked()) << option;
    EXPECT_FALSE(window.MenuItem("mnuFileMRUFile0")->isVisible());
    EXPECT_FALSE(ChildOf<QAction>(window, "mnuFileSeparator2")->isVisible());
    EXPECT_EQ(ChildOf<QLabel>(window, "lblStatus")->text(), QStringLiteral("Ready..."));
    EXPECT_TRUE(boxes.Empty());

    // After New the title is the bare program name, without Untitled.
    Trigger("mnuFileNew");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly"));
}

TEST_F(FramblyWindow, CommandLineOpensTheFileAfterTheSwitch)
{
    const std::string path = SavedSprite("fish.s16", media::kSpriteTypeCreatures2565, 5);
    Start({QStringLiteral("-LOADSPR"), Q(path)}); // the reader follows the name, not the switch
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [fish.s16]"));
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 5);
    // The file's own type, 565, is selected, and the first image is both focused and selected.
    EXPECT_TRUE(ChildOf<QRadioButton>(window, "optS16565")->isChecked());
    EXPECT_EQ(View()->Selection().Focused(), 0);
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    // The recent list shows the full path after an accelerator number.
    EXPECT_EQ(window.MenuItem("mnuFileMRUFile0")->text(), QStringLiteral("&1 ") + Q(path));
    EXPECT_TRUE(window.MenuItem("mnuFileMRUFile0")->isVisible());
}

TEST_F(FramblyWindow, TheSwitchIsAnArgumentOfItsOwnAndTheNextArgumentItsPath)
{
    // A folder whose name holds a switch, and a file of the same name in the working folder.
    testsupport::MakeSandboxFolder("art/old-LoadSpr-art");
    const std::string path = SavedSprite("art/old-LoadSpr-art/ball.s16", media::kSpriteTypeCreatures2555, 2);
    // A decoy with the same file name in the working folder holds seven images, so a count of two
    // shows the path after the switch was the one opened.
    SavedSprite("art/ball.s16", media::kSpriteTypeCreatures2555, 7);
    const QString previousFolder = QDir::currentPath();
    // The working folder becomes the sandbox so that a relative name could reach the decoy; it is
    // restored at the end.
    QDir::setCurrent(Q(testsupport::SandboxPath(".")));
    const QString quoted = QStringLiteral("\"") + Q(path) + QStringLiteral("\"");
    // The path is given bare, in one pair of quotes, and quoted with a further argument after it;
    // each form must open the same two-image file with no message.
    for (const QStringList& arguments : {QStringList{QStringLiteral("-loads16"), Q(path)},
                                         QStringList{QStringLiteral("-loadspr"), quoted},
                                         QStringList{QStringLiteral("-LoadS16"), quoted, QStringLiteral("-x")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        Start(arguments);
        EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 2);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [ball.s16]"));
        EXPECT_TRUE(boxes.Empty());
    }
    QDir::setCurrent(previousFolder);
}

TEST_F(FramblyWindow, AFileNamedAtStartThatCannotBeOpenedSaysWhy)
{
    const std::string path = SavedSprite("fish.s16", media::kSpriteTypeCreatures2555, 2);
    // With two pairs of quotes only one layer is removed, so the name no longer ends in .spr or
    // .s16. The window refuses it and quotes the name as given.
    const QString twiceQuoted = QStringLiteral("\"\"") + Q(path) + QStringLiteral("\"\"");
    Start({QStringLiteral("-loadspr"), twiceQuoted});
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [Untitled]"));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not open \"\"" + path + "\"\": only files ending in .spr or .s16 can be opened.");
    EXPECT_EQ(boxes.Last().title, "Frambly");
}

TEST_F(FramblyWindow, OpenTakesTheChosenFilesOwnFolder)
{
    Start();
    // A folder named like a sprite file holds the file, so the load folder must be the chosen
    // file's parent.
    const std::string folder = testsupport::MakeSandboxFolder("fish.spr");
    const std::string path = SavedSprite("fish.spr/fish.spr", media::kSpriteTypeCreatures1, 3);
    dialogs.Choose(path);
    Trigger("mnuFileOpen");
    EXPECT_EQ(dialogs.Last().title, "Open Sprite File...");
    EXPECT_EQ(dialogs.Last().filterIndex, 1);
    EXPECT_EQ(window.Settings().CurrentLoadFolder, folder);
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 3);
    EXPECT_TRUE(ChildOf<QRadioButton>(window, "optSPR")->isChecked());

    testsupport::MakeSandboxFolder("elsewhere");
    // Choosing a file that is not a sprite still moves the load folder to its folder, but it
    // leaves the open document, its images and its title unchanged.
    const std::string picture = testsupport::WriteSandboxFile("elsewhere/picture.bmp", "BM");
    dialogs.Choose(picture);
    Trigger("mnuFileOpen");
    EXPECT_EQ(window.Settings().CurrentLoadFolder, testsupport::SandboxPath("elsewhere"));
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 3);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [fish.spr]"));
}

TEST_F(FramblyWindow, ConvertsAndSavesInEachTypeAndReadsBack)
{
    const std::string path = SavedSprite("fish.spr", media::kSpriteTypeCreatures1, 4);
    StartWith(path);
    const media::Sprite original = Sprite();

    // Converting renames the document to .s16 and marks it changed, but nothing is written until
    // Save.
    ChildOf<QRadioButton>(window, "optS16565")->click();
    EXPECT_EQ(Sprite().SpriteType(), media::kSpriteTypeCreatures2565);
    EXPECT_EQ(Sprite().SpriteImages(1)->BitsPerPixel(), 16);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [fish.s16*]"));
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("fish.s16")), "<missing>");

    Trigger("mnuFileSave");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [fish.s16]"));
    media::Sprite s16;
    ASSERT_TRUE(s16.LoadS16File(testsupport::SandboxPath("fish.s16")));
    EXPECT_EQ(s16.SpriteType(), media::kSpriteTypeCreatures2565);
    // The widths read back as 0 to 3, so the images kept their order through the conversion.
    EXPECT_EQ(Order(s16), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(*s16.SpriteImages(2), *Sprite().SpriteImages(2));

    ChildOf<QRadioButton>(window, "optS16555")->click();
    Trigger("mnuFileSave");
    ASSERT_TRUE(s16.LoadS16File(testsupport::SandboxPath("fish.s16")));
    EXPECT_EQ(s16.SpriteType(), media::kSpriteTypeCreatures2555);

    // Converting back to SPR saves over the original .spr path.
    ChildOf<QRadioButton>(window, "optSPR")->click();
    Trigger("mnuFileSave");
    media::Sprite spr;
    ASSERT_TRUE(spr.LoadSpriteFile(path));
    EXPECT_EQ(spr.NumberOfSpritesInFile(), 4);
    EXPECT_EQ(*spr.SpriteImages(3), *Sprite().SpriteImages(3));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(FramblyWindow, ClickingTheDocumentsOwnTypeChangesNothing)
{
    StartWith(SavedSprite("fish.s16", media::kSpriteTypeCreatures2555, 2));
    // Clicking the type the file already has leaves the changed flag clear.
    ChildOf<QRadioButton>(window, "optS16555")->click();
    EXPECT_FALSE(window.Document().FileChanged);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [fish.s16]"));
}

TEST_F(FramblyWindow, SaveAsAddsTheTypesExtensionAndBecomesTheFirstRecentFile)
{
    Start();
    // Choosing a type on an untitled document already marks it changed.
    ChildOf<QRadioButton>(window, "optSPR")->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [Untitled*]"));
    window.Document().CurrentSprite = NumberedSprite(media::kSpriteTypeCreatures1, 2);
    const std::string chosen = testsupport::SandboxPath("saved");
    // The chosen name has no extension. Save As adds the SPR one, lists the file first among
    // recent files and records the sandbox folder as the save folder.
    dialogs.Choose(chosen);
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.Last().title, "Save File As...");
    EXPECT_EQ(dialogs.Last().fileName, "");
    EXPECT_EQ(dialogs.Last().filter, "Creatures 1 Sprite Files (*.spr)|*.spr");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [saved.spr]"));
    EXPECT_EQ(window.Settings().RecentFiles.Item(0), chosen + ".spr");
    EXPECT_EQ(window.Settings().CurrentSaveFolder, testsupport::SandboxFolder());
    media::Sprite back;
    EXPECT_TRUE(back.LoadSpriteFile(chosen + ".spr"));
}

TEST_F(FramblyWindow, RefusesToSaveWithoutATypeOrWithoutImages)
{
    Start();
    // With no type chosen, Save shows an exclamation box and goes no further.
    Trigger("mnuFileSave");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Please select a sprite type first.");
    EXPECT_EQ(boxes.Last().title, "Frambly");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);

    ChildOf<QRadioButton>(window, "optS16565")->click();
    // With a type but no images, Save As refuses before any file dialog opens, and the document
    // stays changed.
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(boxes.Last().text, "The sprite file has no images, so it cannot be saved.");
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_TRUE(window.Document().FileChanged);
}

TEST_F(FramblyWindow, CloseAsksAndCancellingSaveAsKeepsTheWindow)
{
    Start();
    ChildOf<QRadioButton>(window, "optSPR")->click();
    window.Document().CurrentSprite = NumberedSprite(media::kSpriteTypeCreatures1, 1);
    // Yes leads into Save As, and its cancelled dialog keeps the window open.
    boxes.Answer(MessageAnswer::Yes);
    dialogs.Cancel();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(boxes.Last().text, "Save changes to sprite file?");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Question);
    EXPECT_TRUE(window.isVisible());

    // Cancel at New's question keeps the one-image document.
    boxes.Answer(MessageAnswer::Cancel);
    Trigger("mnuFileNew");
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 1);

    boxes.Answer(MessageAnswer::No);
    EXPECT_TRUE(window.close());
}

TEST_F(FramblyWindow, ClosingWritesTheSettings)
{
    Start();
    window.Settings().ThumbnailSize = 32;
    ASSERT_TRUE(window.close());
    // A fresh settings object loaded from the store reads the value the closing window wrote.
    frambly::FramblySettings again;
    frambly::LoadSettings(again);
    EXPECT_EQ(again.ThumbnailSize, 32);
}

TEST_F(FramblyWindow, TakesOneDroppedSpriteFile)
{
    Start();
    const std::string first = SavedSprite("a.S16", media::kSpriteTypeCreatures2555, 2);
    const std::string second = SavedSprite("b.spr", media::kSpriteTypeCreatures1, 1);
    const std::string picture = testsupport::WriteSandboxFile("c.bmp", "BM");
    QWidget* frame = ChildOf<QWidget>(window, "fraSpriteType");
    // Two files at once and a bitmap are turned down at drag-enter. A single sprite, here with an
    // upper-case .S16 extension, is accepted and opened when dropped.
    EXPECT_FALSE(DropIsAccepted(frame, {first, second}));
    EXPECT_FALSE(DropIsAccepted(frame, {picture}));
    EXPECT_TRUE(DropIsAccepted(frame, {first}, true));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [a.S16]"));
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 2);
}

TEST_F(FramblyWindow, RecentFilesReopenAndListTheNewestFirst)
{
    const std::string first = SavedSprite("first.spr", media::kSpriteTypeCreatures1, 1);
    const std::string second = SavedSprite("second.s16", media::kSpriteTypeCreatures2555, 2);
    StartWith(first);
    // Opening a second file puts it first and moves the first file to the second slot; the third
    // slot stays hidden while the separator shows.
    window.OpenSpriteFile(Q(second));
    EXPECT_EQ(window.MenuItem("mnuFileMRUFile0")->text(), QStringLiteral("&1 ") + Q(second));
    EXPECT_EQ(window.MenuItem("mnuFileMRUFile1")->text(), QStringLiteral("&2 ") + Q(first));
    EXPECT_FALSE(window.MenuItem("mnuFileMRUFile2")->isVisible());
    EXPECT_TRUE(ChildOf<QAction>(window, "mnuFileSeparator2")->isVisible());
    // Choosing the second entry reopens the first file.
    Trigger("mnuFileMRUFile1");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [first.spr]"));
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 1);
}

// A file dialog leaves the process in the chosen file's folder; a file opened
// by a path relative to the start folder is still the one Save writes, and
// only its full path is listed.
TEST_F(FramblyWindow, SaveWritesTheFileThatWasOpenedWhereverTheCurrentFolderWent)
{
    testsupport::MakeSandboxFolder("work/odd");
    testsupport::MakeSandboxFolder("work/out/odd");
    const std::string spr = SavedSprite("work/odd/fish.spr", media::kSpriteTypeCreatures1, 2);
    const std::string s16 = SavedSprite("work/odd/fish.s16", media::kSpriteTypeCreatures2555, 2);
    // Stores a relative recent entry, odd/fish.s16, which leads to the sandbox file only from the
    // work folder.
    settings::RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Frambly\\1.x", true));
    ASSERT_TRUE(key.SetKeyValue("MRUFile0", settings::REG_SZ, std::string("odd/fish.s16")));
    struct Case {
        const char* name;
        QStringList arguments;
        std::string opened;
        int spriteType;
    };
    const Case cases[] = {
        {"a relative recent file an older version stored", {}, s16, media::kSpriteTypeCreatures2555},
        {"-loadspr", {QStringLiteral("-loadspr"), QStringLiteral("odd/fish.spr")}, spr, media::kSpriteTypeCreatures1},
        {"-loads16", {QStringLiteral("-loads16"), QStringLiteral("odd/fish.s16")}, s16, media::kSpriteTypeCreatures2555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in work, where odd names the real files, and then moves to work/out,
        // which holds an empty odd folder. A save that resolved the relative name again would land
        // there, and the empty-folder check below would catch it.
        ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("work"))));
        Start(c.arguments);
        ASSERT_TRUE(QDir::setCurrent(Q(testsupport::SandboxPath("work/out"))));
        // With no arguments the case opens through the stored recent entry, which must already
        // show the full path.
        if (c.arguments.isEmpty()) {
            EXPECT_EQ(window.MenuItem("mnuFileMRUFile0")->text(), QStringLiteral("&1 ") + Q(s16));
            Trigger("mnuFileMRUFile0");
        }
        ASSERT_EQ(window.Document().CurrentSpriteFileName, Q(c.opened));
        EXPECT_EQ(window.Settings().RecentFiles.Item(0), c.opened);

        // Five images and a change mark give Save something to write, and the opened path must
        // then read back as five images.
        window.Document().CurrentSprite = NumberedSprite(c.spriteType, 5);
        window.MarkChanged();
        Trigger("mnuFileSave");
        media::Sprite saved;
        ASSERT_TRUE(c.spriteType == media::kSpriteTypeCreatures1 ? saved.LoadSpriteFile(c.opened)
                                                                 : saved.LoadS16File(c.opened));
        EXPECT_EQ(saved.NumberOfSpritesInFile(), 5);
        EXPECT_TRUE(testsupport::NamesInFolder(testsupport::SandboxPath("work/out/odd")).empty());
        EXPECT_TRUE(boxes.Empty());
        // The two-image file is restored so that the next case starts from the same files.
        EXPECT_TRUE(NumberedSprite(c.spriteType, 2).Save(c.opened));
    }
}

TEST_F(FramblyWindow, ClipboardKeysOfTheGridReachTheEditMenu)
{
    Start();
    int copies = 0, cuts = 0, pastes = 0;
    QObject::connect(window.MenuItem("mnuEditCopy"), &QAction::triggered, [&] { ++copies; });
    QObject::connect(window.MenuItem("mnuEditCut"), &QAction::triggered, [&] { ++cuts; });
    QObject::connect(window.MenuItem("mnuEditPaste"), &QAction::triggered, [&] { ++pastes; });
    // On the grid, Ctrl+C, Ctrl+X and Ctrl+V each trigger their menu item once, while Ctrl+Shift+V
    // and plain C trigger none.
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_C);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(pastes, 1);
}

TEST_F(FramblyWindow, FilesDroppedOnTheAnimationBoxesOpenAsOnTheWindow)
{
    Start();
    const std::string path = SavedSprite("walk.s16", media::kSpriteTypeCreatures2555, 2);
    for (const char* name : {"txtAnimBase", "txtAnimSequence"}) {
        auto* box = ChildOf<QLineEdit>(window, name);
        QMimeData data; // as a file manager offers it: the list and its text
        data.setUrls({QUrl::fromLocalFile(Q(path))});
        data.setText(QUrl::fromLocalFile(Q(path)).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        EXPECT_TRUE(enter.isAccepted()) << name;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        // The drop opens the file rather than pasting its URL into the box.
        EXPECT_EQ(box->text(), QString()) << name;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [walk.s16]")) << name;
        // New clears the document before the next box is tried.
        Trigger("mnuFileNew");
    }
}

TEST_F(FramblyWindow, TabGoesFromTheGridThroughTheTypeAndTheAnimationControls)
{
    // Opening a 555 file checks that button, which is the one Tab enters in the type group.
    StartWith(SavedSprite("walk.s16", media::kSpriteTypeCreatures2555, 3));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Picture()->setFocus();
    std::vector<std::string> visited;
    // Eight Tabs go round the whole chain and back to the picture; Backtab then returns to the
    // play button.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"optS16555", "txtAnimBase", "cmdAnimClear", "cmdAnimType",
                                                 "txtAnimSequence", "chkAnimChooseSequence", "cmdAnimPlay",
                                                 "picSprite"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cmdAnimPlay"));
}

TEST_F(FramblyWindow, TheEditMenuShowsTheGridsKeysWhichTextBoxesKeep)
{
    StartWith(SavedSprite("walk.s16", media::kSpriteTypeCreatures2555, 3));
    const std::pair<const char*, QKeySequence> items[] = {
        {"mnuEditCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnuEditCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnuEditPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"mnuEditDeleteImage", QKeySequence(Qt::Key_Delete)},
        {"mnuEditImport", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"mnuEditExport", QKeySequence(Qt::CTRL | Qt::Key_E)},
    };
    // Each edit item carries the shortcut of the grid key it stands for.
    for (const auto& [name, key] : items)
        EXPECT_EQ(window.MenuItem(name)->shortcut().toString(), key.toString()) << name;

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* steps = ChildOf<QLineEdit>(window, "txtAnimSequence");
    steps->setFocus();
    int copies = 0;
    QObject::connect(window.MenuItem("mnuEditCopy"), &QAction::triggered, [&] { ++copies; });
    // In the steps box the keys act on the text: after typing 12, Left moves before the 2 and
    // Delete removes it, leaving 1. Ctrl+C does not reach the copy item, and no image is deleted.
    QTest::keyClicks(steps, QStringLiteral("12"));
    QTest::keyClick(steps, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(steps, Qt::Key_Left);
    QTest::keyClick(steps, Qt::Key_Delete);
    QTest::keyClick(steps, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(steps->text(), QStringLiteral("1"));
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 3);

    // Back on the grid, the same keys copy once and delete one of the three images.
    Picture()->setFocus();
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 2);
}

// Two windows of the program share its key: each keeps what the other changed,
// the one that changed nothing closing last.
TEST_F(FramblyWindow, TwoWindowsKeepEachOthersPreferencesAndRecentFiles)
{
    // Stored thumbnail settings that both windows start from, each different from what the first
    // window sets.
    frambly::FramblySettings before;
    frambly::LoadSettings(before);
    before.ThumbnailSize = 128;
    before.ThumbnailSpacing = 2;
    before.ThumbnailShowCaptions = false;
    frambly::SaveSettings(before);
    const std::string first = SavedSprite("first.spr", media::kSpriteTypeCreatures1, 1);
    const std::string second = SavedSprite("second.s16", media::kSpriteTypeCreatures2555, 1);
    Start();
    frambly::frmFrambly other;
    other.Start({QStringLiteral("frambly")});

    // The first window changes the thumbnail settings and the second only the default type; each
    // opens a file, so both recent lists change.
    window.Settings().ThumbnailSize = 64;
    window.Settings().ThumbnailSpacing = 8;
    window.Settings().ThumbnailShowCaptions = true;
    window.OpenSpriteFile(Q(first));
    other.Settings().DefaultSpriteType = 2;
    other.OpenSpriteFile(Q(second));
    // The window that changed the thumbnails closes first. The other closes last and must keep
    // those values while adding its own type and its recent file as the newest.
    ASSERT_TRUE(window.close());
    ASSERT_TRUE(other.close());

    frambly::FramblySettings after;
    frambly::LoadSettings(after);
    EXPECT_EQ(after.ThumbnailSize, 64);
    EXPECT_EQ(after.ThumbnailSpacing, 8);
    EXPECT_TRUE(after.ThumbnailShowCaptions);
    EXPECT_EQ(after.DefaultSpriteType, 2);
    EXPECT_EQ(after.RecentFiles.Item(0), second);
    EXPECT_EQ(after.RecentFiles.Item(1), first);
}

// A change of type renames the document; where that name is another file of
// the folder, Ctrl+S asks before it replaces it, as Save As would, and No
// leaves both files and the document as they were. Its own files are saved
// without a word, however they are named.
TEST_F(FramblyWindow, SaveOverAnotherFileOfTheNewTypesNameAsksFirst)
{
    testsupport::MakeSandboxFolder("both");
    const std::string s16 = SavedSprite("both/walk.s16", media::kSpriteTypeCreatures2555, 2);
    const std::string spr = SavedSprite("both/walk.spr", media::kSpriteTypeCreatures1, 3);
    const std::string otherGame = testsupport::ReadFileOrMissing(spr);
    const std::string opened = testsupport::ReadFileOrMissing(s16);
    StartWith(s16);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Changing to SPR renames the document to walk.spr, a different file already in the folder.
    ChildOf<QRadioButton>(window, "optSPR")->click();
    ASSERT_EQ(window.Document().CurrentSpriteFileName, Q(spr));

    // No leaves both files byte for byte and the document unsaved under its new name.
    boxes.Answer(MessageAnswer::No);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, spr + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes.Last().title, "Frambly");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(boxes.Last().defaultButton, 2);
    EXPECT_EQ(testsupport::ReadFileOrMissing(spr), otherGame);
    EXPECT_EQ(testsupport::ReadFileOrMissing(s16), opened);
    EXPECT_TRUE(window.Document().FileChanged);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [walk.spr*]"));

    // The Yes question makes two boxes in all, and the save writes the two images of the open
    // document.
    boxes.Answer(MessageAnswer::Yes);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Messages().size(), 2u);
    media::Sprite saved;
    ASSERT_TRUE(saved.LoadSpriteFile(spr));
    EXPECT_EQ(Order(saved), (std::vector<int>{0, 1}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [walk.spr]"));

    // Back to the file it was opened from, which it replaces without a word.
    ChildOf<QRadioButton>(window, "optS16565")->click();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(boxes.Messages().size(), 2u);
    media::Sprite back;
    ASSERT_TRUE(back.LoadS16File(s16));
    EXPECT_EQ(back.SpriteType(), media::kSpriteTypeCreatures2565);
}

// A sprite opened through a link is saved into the file the link leads to,
// and the link stays as the user made it.
TEST_F(FramblyWindow, SaveThroughALinkWritesTheSharedFileAndKeepsTheLink)
{
    testsupport::MakeSandboxFolder("shared");
    testsupport::MakeSandboxFolder("proj");
    const std::string shared = SavedSprite("shared/walk.spr", media::kSpriteTypeCreatures1, 2);
    const std::string link = testsupport::SandboxPath("proj/walk.spr");
    // A relative link in proj leads to the shared file.
    ASSERT_TRUE(QFile::link(QStringLiteral("../shared/walk.spr"), Q(link)));
    Start({QStringLiteral("-loadspr"), Q(link)});
    window.Document().CurrentSprite = NumberedSprite(media::kSpriteTypeCreatures1, 4);
    window.MarkChanged();
    Trigger("mnuFileSave");
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(QFileInfo(Q(link)).isSymLink());
    media::Sprite saved;
    ASSERT_TRUE(saved.LoadSpriteFile(shared));
    EXPECT_EQ(saved.NumberOfSpritesInFile(), 4);
    // Save wrote through the link, so proj still holds only the link.
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("proj")), std::vector<std::string>{"walk.spr"});
}
