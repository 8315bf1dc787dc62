/*
 * Window-level tests of the image commands: import, drag and drop, copy, cut, paste and export,
 * driven through menu items, clicks and events on a full window. Documents are built in the
 * sandbox as sprite files and as 8-bit bitmaps told apart by width. Results are read back through
 * Order, so an insertion's place is checked as one vector. File dialogs are answered in advance by
 * the fixture's answerer and message boxes are recorded, so each test can check what was asked and
 * what was said.
 */
#include "frambly_window_fixture.h"

#include "sprite_file_editor/export_naming.h"
#include "sprite_file_editor/image_commands.h"

#include "core/media/sprite.h"
#include "test_sandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <memory>

using namespace frambly_test;
using platform::MessageIcon;
using testsupport::SandboxPath;

namespace {

// An 8-bit bitmap file whose width tells it apart.
std::string SavedBitmap(const std::string& name, int16_t width)
{
    // One byte per pixel over three rows gives width * 3 bytes; if saving fails the test fails but
    // still gets the path.
    media::Bitmap image;
    image.SetBitsPerPixel(8);
    image.SetWidth(width);
    image.SetHeight(3);
    image.SetPixelArray(std::vector<uint8_t>(size_t(width) * 3, 7));
    const std::string path = SandboxPath(name);
    EXPECT_TRUE(image.SaveBitmapFile(path));
    return path;
}

class ImageCommandsWindow : public FramblyWindow {
protected:
    void StartWithSpr(int images)
    {
        Start({QStringLiteral("-loadspr"), Q(SavedSprite("doc.spr", media::kSpriteTypeCreatures1, images))});
    }

    frambly::ImageCommands& Commands() { return *window.findChild<frambly::ImageCommands*>(); }

    // Wraps local paths as file URLs, the form a drag of files carries.
    std::unique_ptr<QMimeData> Files(const std::vector<std::string>& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const auto& path : paths)
            urls << QUrl::fromLocalFile(Q(path));
        data->setUrls(urls);
        return data;
    }

    // Sends only the enter event to the picture and returns whether the view accepted the drag.
    bool DragOver(QMimeData* data, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &enter);
        return enter.isAccepted();
    }

    void Drop(QMimeData* data, QPoint at)
    {
        // The drop follows an accepted enter, as in a real drag.
        ASSERT_TRUE(DragOver(data, at));
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &drop);
    }
};

} // namespace

TEST_F(ImageCommandsWindow, ImportSortsTheFilesAndPutsEachAfterTheOneBefore)
{
    StartWithSpr(2);
    // 1 puts new images after the focused one.
    window.Settings().InsertImageBeforeAfter = 1;
    ClickImage(0);
    const std::string b = SavedBitmap("b.bmp", 8);
    const std::string a = SavedSprite("A.spr", media::kSpriteTypeCreatures1, 3);
    const std::string c = SavedBitmap("c.BMP", 12);
    // Files are imported sorted by name: A.spr, b.bmp, c.BMP. A bitmap shows in Order as one less
    // than its width, so 7 and 11 are b and c. The three images of A.spr come right after image 0,
    // and the old image 1 ends up last.
    dialogs.ChooseMany({b, a, c});
    Trigger("mnuEditImport");
    EXPECT_EQ(dialogs.Last().title, "Import...");
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 0, 1, 2, 7, 11, 1}));
    EXPECT_TRUE(window.Document().FileChanged);
    EXPECT_TRUE(window.windowTitle().contains(u'*'));
    // The folder of the chosen files becomes the current import folder.
    EXPECT_EQ(window.Settings().CurrentImportFolder, testsupport::SandboxFolder());
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(window.StatusLine()->text(), QStringLiteral("Ready..."));
}

TEST_F(ImageCommandsWindow, InsertPositionsFollowTheFocusTheViewAndTheSetting)
{
    struct Case {
        int after;
        int focus;
        bool zoom;
        std::vector<int> expected;
    };
    Start();
    // after is 1 for after the focused image and -1 for before. Each case reopens the three-image
    // document, so the bitmap, shown as 4, always lands among 0, 1 and 2.
    for (const Case& c : {Case{1, 2, false, {0, 1, 2, 4}}, Case{-1, 2, false, {0, 1, 4, 2}},
                          Case{-1, 1, true, {0, 4, 1, 2}}, Case{1, 1, true, {0, 1, 4, 2}}}) {
        window.OpenSpriteFile(Q(SavedSprite("doc.spr", media::kSpriteTypeCreatures1, 3)));
        window.Settings().InsertImageBeforeAfter = int16_t(c.after);
        ClickImage(c.focus);
        // Zoom is turned on before the import; the expected orders show the same before/after rule
        // in the zoomed view.
        if (c.zoom)
            Trigger("mnuViewZoom");
        dialogs.Choose(SavedBitmap("five.bmp", 5));
        Trigger("mnuEditImport");
        EXPECT_EQ(Order(Sprite()), c.expected) << c.after << " " << c.focus << " " << c.zoom;
    }
}

TEST_F(ImageCommandsWindow, ImportIntoAnEmptyDocumentAndTheWidthMessage)
{
    Start();
    // With no sprite type chosen, the import stops with a message before any file dialog opens.
    Trigger("mnuEditImport");
    EXPECT_EQ(boxes.Last().text, "Please select a sprite type first.");
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 0);

    ChildOf<QRadioButton>(window, "optSPR")->click();
    // A width of 30 is imported anyway, shown as 29, and an Information message follows because 30
    // is not a multiple of 4.
    dialogs.Choose(SavedBitmap("b.bmp", 30));
    Trigger("mnuEditImport");
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{29}));
    EXPECT_EQ(boxes.Last().text, "Bitmap width is not a multiple of 4.");
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Information);
    // Another ending inserts nothing and says nothing.
    boxes.Clear();
    dialogs.Choose(testsupport::WriteSandboxFile("notes.txt", "x"));
    Trigger("mnuEditImport");
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 1);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ImageCommandsWindow, ADropOfSeveralFilesGoesWhereTheMarkerStands)
{
    StartWithSpr(3);
    window.show();
    const std::string b = SavedBitmap("b.bmp", 8);
    const std::string a = SavedBitmap("a.bmp", 12);
    // The right half of the second cell: after it.
    Drop(Files({b, a}).get(), PointInCell(1, 0.75));
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 1, 11, 7, 2}));
    EXPECT_EQ(View()->InsertPosition(), -1);
    EXPECT_TRUE(window.Document().FileChanged);
}

TEST_F(ImageCommandsWindow, ADragWithOneOtherFileIsRefusedWhole)
{
    StartWithSpr(2);
    window.show();
    const std::unique_ptr<QMimeData> data =
        Files({SavedBitmap("b.bmp", 8), testsupport::WriteSandboxFile("notes.txt", "x")});
    // One file that cannot be imported refuses the whole drag, no marker is set, and
    // HasImportableFiles agrees.
    EXPECT_FALSE(DragOver(data.get(), PointInCell(0)));
    EXPECT_EQ(View()->InsertPosition(), -1);
    EXPECT_FALSE(frambly::HasImportableFiles(data.get()));
}

TEST_F(ImageCommandsWindow, ImagesCopiedInOneWindowArePastedConvertedIntoAnother)
{
    StartWithSpr(4);
    ClickImage(1);
    ClickImage(3, Qt::ControlModifier);
    Trigger("mnuEditCopy");
    // Two images travel only as the private block, so no bitmap is on the clipboard.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());

    // A second window with a 565 S16 document pastes after image 0. The copies of 1 and 3 land at
    // places 1 and 2, become 16-bit, and stay selected with the focus on the first.
    frambly::frmFrambly other;
    other.Start({QStringLiteral("frambly"), QStringLiteral("-loads16"), Q(SavedSprite("other.s16", media::kSpriteTypeCreatures2565, 2))});
    other.Settings().InsertImageBeforeAfter = 1;
    other.View()->SelectImage(0, frambly::kShiftNone);
    other.MenuItem("mnuEditPaste")->trigger();
    const media::Sprite& pasted = other.Document().CurrentSprite;
    EXPECT_EQ(Order(pasted), (std::vector<int>{0, 1, 3, 1}));
    EXPECT_EQ(pasted.SpriteImages(2)->BitsPerPixel(), 16);
    EXPECT_EQ(other.View()->Selection().SelectedIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(other.View()->Selection().Focused(), 1);
    EXPECT_TRUE(other.Document().FileChanged);
}

TEST_F(ImageCommandsWindow, OneCopiedImageComesBackWithItsExactPixels)
{
    StartWithSpr(3);
    ClickImage(2);
    Trigger("mnuEditCopy");
    // A single image is also offered as a bitmap, but the paste takes the block, so the pixels
    // match exactly.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    // SpriteImages counts from 1, so 3 is the image clicked as 2.
    const media::Bitmap copied = *Sprite().SpriteImages(3);
    ClickImage(0);
    // With the default before setting, the paste goes ahead of image 0, into place 1.
    Trigger("mnuEditPaste");
    ASSERT_EQ(Sprite().NumberOfSpritesInFile(), 4);
    EXPECT_EQ(*Sprite().SpriteImages(1), copied);
}

TEST_F(ImageCommandsWindow, TransparentPixelsPastedFromAnotherProgramBecomeTheGamesTransparentBlack)
{
    struct Case { int spriteType; const char* name; const char* option; std::vector<uint8_t> opaque; };
    const Case cases[] = {
        {media::kSpriteTypeCreatures1, "doc.spr", "-loadspr", {}},
        {media::kSpriteTypeCreatures2555, "doc.s16", "-loads16", {0xB9, 0x00}},
        {media::kSpriteTypeCreatures2565, "doc.s16", "-loads16", {0x79, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spriteType);
        frambly::frmFrambly document;
        document.Start({QStringLiteral("frambly"), QString::fromLatin1(c.option), Q(SavedSprite(c.name, c.spriteType, 1))});
        // The first pixel is fully transparent; the second is the same colour, opaque.
        QImage art(2, 1, QImage::Format_ARGB32);
        art.setPixel(0, 0, qRgba(0, 45, 200, 0));
        art.setPixel(1, 0, qRgba(0, 45, 200, 255));
        QGuiApplication::clipboard()->setImage(art);
        document.MenuItem("mnuEditPaste")->trigger();
        const media::Sprite& sprite = document.Document().CurrentSprite;
        ASSERT_EQ(sprite.NumberOfSpritesInFile(), 2);
        // The document's own image differs in width, so the pasted image is whichever of the two
        // is 2 wide.
        const auto pasted = sprite.SpriteImages(sprite.SpriteImages(1)->Width() == 2 ? 1 : 2);
        ASSERT_EQ(pasted->Width(), 2);
        const std::vector<uint8_t>& pixels = pasted->PixelBytes();
        // Each pixel owns half the bytes. The transparent one must be all zero, and the opaque one
        // non-zero for SPR or the listed bytes for each S16 type.
        const size_t bytes = pixels.size() / 2;
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + bytes), std::vector<uint8_t>(bytes, 0));
        const std::vector<uint8_t> opaque(pixels.begin() + bytes, pixels.end());
        if (c.opaque.empty())
            EXPECT_NE(opaque, std::vector<uint8_t>(bytes, 0));
        else
            EXPECT_EQ(opaque, c.opaque);
        // The changed flag is cleared before the window is destroyed at the end of each iteration.
        document.Document().FileChanged = false;
    }
}

TEST_F(ImageCommandsWindow, CutDeletesOnlyWhatWasCopied)
{
    StartWithSpr(3);
    ClickImage(1);
    // Cut does nothing in the zoomed view, so the count stays 3.
    Trigger("mnuViewZoom");
    Trigger("mnuEditCut");
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 3);
    Trigger("mnuViewZoom");
    Trigger("mnuEditCut");
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 2}));
    // The focus stayed on the second place; the image goes back before it.
    Trigger("mnuEditPaste");
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 1, 2}));
}

namespace {

// Answers the Export dialog, once it shows, with a type and "ask for each image's filename".
void AnswerExportDialog(int fileType)
{
    // A zero-delay timer fires once the event loop runs, which is inside the modal Export dialog,
    // so the active modal widget is that dialog. It must be armed before the command that shows
    // the dialog.
    QTimer::singleShot(0, [fileType] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ChildOf<QComboBox>(dialog, "cboFileType")->setCurrentIndex(fileType);
        ChildOf<QPushButton>(dialog, "cmdExport")->click();
    });
}

} // namespace

TEST_F(ImageCommandsWindow, ExportWritesTheExtensionOfTheTypeItWrites)
{
    StartWithSpr(4);
    const std::string folder = testsupport::MakeSandboxFolder("exported");
    // The second argument picks the type in the save dialog. A bare name gets .bmp for type 1 and
    // .s16 for type 3, and no file is written under the bare name.
    dialogs.Choose(folder + "/logo-exp", 1);
    Trigger("mnuEditExport");
    media::Bitmap bitmap;
    EXPECT_TRUE(bitmap.LoadBitmapFile(folder + "/logo-exp.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/logo-exp"));

    dialogs.Choose(folder + "/one", 3);
    Trigger("mnuEditExport");
    media::Sprite one;
    EXPECT_TRUE(one.LoadS16File(folder + "/one.s16"));

    // With all four images selected, the Export dialog asks for a type, answered with the
    // Creatures 1 sprite, and all images go into one file.
    Key(Qt::Key_A, Qt::ControlModifier);
    AnswerExportDialog(frambly::kExportCreatures1Sprite);
    dialogs.Choose(folder + "/four");
    Trigger("mnuEditExport");
    media::Sprite four;
    ASSERT_TRUE(four.LoadSpriteFile(folder + "/four.spr"));
    EXPECT_EQ(four.NumberOfSpritesInFile(), 4);
}

TEST_F(ImageCommandsWindow, EachImagesDialogProposesANameWithItsNumber)
{
    StartWithSpr(5);
    // Numbering 1 makes names count from 1, so images 1 and 3 are proposed as doc2 and doc4.
    window.Settings().SpriteNumbering = 1;
    ClickImage(1);
    ClickImage(3, Qt::ControlModifier);
    const std::string folder = testsupport::MakeSandboxFolder("each");
    AnswerExportDialog(frambly::kExportBitmap);
    dialogs.Choose(folder + "/second");
    // A name given with .bmp keeps it and one without gets it; the widths 2 and 4 show which image
    // went where.
    dialogs.Choose(folder + "/fourth.bmp");
    Trigger("mnuEditExport");
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].fileName, "doc2.bmp");
    EXPECT_EQ(dialogs.Requests()[1].fileName, "doc4.bmp");
    media::Bitmap second, fourth;
    EXPECT_TRUE(second.LoadBitmapFile(folder + "/second.bmp"));
    EXPECT_EQ(second.Width(), 2);
    EXPECT_TRUE(fourth.LoadBitmapFile(folder + "/fourth.bmp"));
    EXPECT_EQ(fourth.Width(), 4);
}

TEST_F(ImageCommandsWindow, DialogsWithoutARememberedFolderStartBesideTheDocument)
{
    testsupport::MakeSandboxFolder("docs");
    const std::string docs = SandboxPath("docs");
    const std::string path = SavedSprite("docs/walk.spr", media::kSpriteTypeCreatures1, 2);
    Start({QStringLiteral("-loadspr"), Q(path)});
    // The current save folder must differ from the document's folder, or the checks below would
    // prove nothing.
    ASSERT_NE(window.Settings().CurrentSaveFolder, docs);
    // Each Cancel answers the next dialog, so all three open and close without writing anything.
    dialogs.Cancel();
    Trigger("mnuFileSaveAs");
    dialogs.Cancel();
    Trigger("mnuEditImport");
    dialogs.Cancel();
    Trigger("mnuEditExport");
    ASSERT_EQ(dialogs.Requests().size(), 3u);
    for (const auto& request : dialogs.Requests())
        EXPECT_EQ(request.initialFolder, docs) << request.title;

    // A folder chosen in a dialog keeps its rule: that dialog starts there from now on.
    const std::string elsewhere = testsupport::MakeSandboxFolder("elsewhere");
    // Saving a copy elsewhere moves both the remembered save folder and the document. Import,
    // having no folder of its own, then starts beside the copy.
    dialogs.Choose(elsewhere + "/copy.spr");
    Trigger("mnuFileSaveAs");
    dialogs.Cancel();
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.Last().initialFolder, elsewhere);
    dialogs.Cancel();
    Trigger("mnuEditImport");
    EXPECT_EQ(dialogs.Last().initialFolder, elsewhere) << "beside the document, which is now the copy";
}

TEST_F(ImageCommandsWindow, ADefaultFolderKeepsItsRule)
{
    const std::string defaults = testsupport::MakeSandboxFolder("defaults");
    {
        frambly::FramblySettings stored;
        stored.DefaultSaveFolder = defaults;
        stored.DefaultExportFolder = defaults;
        frambly::SaveSettings(stored);
    }
    testsupport::MakeSandboxFolder("docs");
    Start({QStringLiteral("-loadspr"), Q(SavedSprite("docs/walk.spr", media::kSpriteTypeCreatures1, 2))});
    dialogs.Cancel();
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.Last().initialFolder, defaults);
    dialogs.Cancel();
    Trigger("mnuEditExport");
    EXPECT_EQ(dialogs.Last().initialFolder, defaults);
    dialogs.Cancel();
    // Import has no default folder, so it still starts beside the document.
    Trigger("mnuEditImport");
    EXPECT_EQ(dialogs.Last().initialFolder, SandboxPath("docs"));
}
