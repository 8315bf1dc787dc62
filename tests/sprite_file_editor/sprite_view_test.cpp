/*
 * Drives the main window through its fixture to test the image grid view. The tests cover
 * selection by clicks and keys, reordering by dragging with an insert marker, deleting images, the
 * zoom view with its status line, scroll bars and the wheel, the drawn marker, and the size
 * captions under thumbnails. Each test opens a saved sprite, then sends pointer, key and menu
 * events and checks the view's selection, the sprite's order, the document's changed flag and the
 * drawn surface.
 */
#include "frambly_window_fixture.h"

#include "sprite_file_editor/drag_cursors.h"

#include "test_sandbox.h"
#include "window_shot.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace frambly_test;
using platform::MessageAnswer;

namespace {

class SpriteViewGrid : public FramblyWindow {
protected:
    // Saves a 5-6-5 sprite of `count` numbered images and opens it. At least three columns are
    // required, because several tests rely on images sharing a row.
    void Open(int count)
    {
        StartWith(SavedSprite("grid.s16", media::kSpriteTypeCreatures2565, count));
        ASSERT_GE(View()->Geometry().Columns(), 3);
    }
    // Drags image `from` to a point, with the steps a pointer makes.
    void Drag(int from, QPoint to)
    {
        const QPoint start = PointInCell(from);
        Press(start);
        // A 3,4 step is exactly five pixels, the least that starts a drag, so the move to `to`
        // already happens while dragging.
        MoveWithLeftButton(start + QPoint(3, 4));
        MoveWithLeftButton(to);
    }
    // Reads the text of the status label.
    QString Status() { return ChildOf<QLabel>(window, "lblStatus")->text(); }
};

} // namespace

TEST_F(SpriteViewGrid, ClicksSelectWithTheAnchor)
{
    Open(8);
    ClickImage(2);
    ClickImage(5, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
    ClickImage(0, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    ClickImage(4, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 4}));
    // Shift with Ctrl moves only the focus. The flags stay, as ImageSelection does.
    ClickImage(6, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(View()->Selection().Focused(), 6);
}

TEST_F(SpriteViewGrid, APressOnNoImageChangesNothingAndStartsNoDrag)
{
    Open(4);
    ClickImage(1);
    const frambly::GridGeometry grid = View()->Geometry();
    // RowOf(3) is the last image's row, so one cell height below that row's top, plus 5, falls
    // below every image.
    const QPoint belowTheLast(5, grid.RowOf(3) * grid.CellHeight() + grid.CellHeight() + 5);
    const QPoint rightOfTheColumns(grid.Columns() * grid.CellWidth() + 2, 5);
    for (const QPoint miss : {belowTheLast, rightOfTheColumns}) {
        // Whether these points lie inside the picture depends on the window size, so any that do
        // not are skipped.
        if (!Picture()->rect().contains(miss))
            continue;
        Press(miss);
        MoveWithLeftButton(miss + QPoint(20, 0));
        EXPECT_FALSE(View()->Dragging());
        Release(miss + QPoint(20, 0));
        EXPECT_EQ(Selected(), (std::vector<int>{1}));
    }
}

TEST_F(SpriteViewGrid, DraggingMovesOneImageBeforeTheMarker)
{
    Open(5);
    const QPoint start = PointInCell(0);
    Press(start);
    // A 3,3 step is about 4.24 pixels, under the five needed, so no drag starts.
    MoveWithLeftButton(start + QPoint(3, 3));
    EXPECT_FALSE(View()->Dragging());
    // The point lies three quarters across cell 2, in its right half, so the marker sits before
    // image 3.
    Drag(0, PointInCell(2, 0.75));
    EXPECT_TRUE(View()->Dragging());
    EXPECT_EQ(View()->InsertPosition(), 3);
    Release(PointInCell(2, 0.75));
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{1, 2, 0, 3, 4}));
    EXPECT_EQ(View()->Selection().Focused(), 2);
    EXPECT_TRUE(View()->Selection().IsSelected(2));
    // A move marks the document changed, which shows as the asterisk in the title.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frambly - [grid.s16*]"));

    // In the left quarter of cell 1 the gap is before position 1. The image at position 3
    // (original 0-based index 3) moves there, turning {1, 2, 0, 3, 4} into {1, 3, 2, 0, 4}.
    Drag(3, PointInCell(1, 0.25));
    Release(PointInCell(1, 0.25));
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{1, 3, 2, 0, 4}));
    EXPECT_EQ(View()->Selection().Focused(), 1);
}

TEST_F(SpriteViewGrid, DraggingAfterTheLastImage)
{
    Open(5);
    const frambly::GridGeometry grid = View()->Geometry();
    // One cell width right of the last image is the gap after it, insert position 5, so image 1
    // goes to the end.
    const QPoint afterTheLast = PointInCell(4) + QPoint(grid.CellWidth(), 0);
    ASSERT_TRUE(Picture()->rect().contains(afterTheLast));
    Drag(1, afterTheLast);
    EXPECT_EQ(View()->InsertPosition(), 5);
    Release(afterTheLast);
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_EQ(View()->Selection().Focused(), 4);
}

TEST_F(SpriteViewGrid, DroppingOnItsOwnPlaceOrOutsideMovesNothing)
{
    Open(5);
    // Gaps 2 and 3 both touch image 2, so neither drop moves anything.
    for (const QPoint to : {PointInCell(2, 0.25), PointInCell(3, 0.25)}) {
        Drag(2, to);
        Release(to);
    }
    const QPoint outside(-30, -30);
    Drag(2, outside);
    EXPECT_EQ(View()->InsertPosition(), -1);
    // Off the grid there is no marker (-1), and the pointer switches to the outside cursor,
    // compared by its hot spot.
    EXPECT_EQ(Picture()->cursor().hotSpot(), frambly::MoveOutsideGridCursor().hotSpot());
    Release(outside);
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(window.Document().FileChanged);
    EXPECT_FALSE(View()->Dragging());
}

TEST_F(SpriteViewGrid, DeleteRemovesTheSelectedImages)
{
    Open(6);
    ClickImage(1);
    ClickImage(4, Qt::ControlModifier);
    ClickImage(5, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 2, 3}));
    // After images 1, 4 and 5 go, the focus that was on 5 lands on 2, the new last index. No
    // message is shown.
    EXPECT_EQ(View()->Selection().Focused(), 2);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(window.Document().FileChanged);

    Key(Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects all, so the menu delete empties the sprite, leaving no focus and no flags.
    Trigger("mnuEditDeleteImage");
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 0);
    EXPECT_EQ(View()->Selection().Focused(), -1);
    EXPECT_EQ(View()->Selection().CountSelected(), 0);
}

TEST_F(SpriteViewGrid, DeleteWithNothingSelectedOnlyMarksTheDocument)
{
    Open(3);
    // Opening selects image 0, so a Ctrl click clears the only flag.
    ClickImage(0, Qt::ControlModifier); // deselects image 0
    ASSERT_EQ(View()->Selection().CountSelected(), 0);
    Trigger("mnuEditDeleteImage");
    // Nothing is removed, yet the document is still marked changed.
    EXPECT_EQ(Sprite().NumberOfSpritesInFile(), 3);
    EXPECT_TRUE(window.Document().FileChanged);
}

TEST_F(SpriteViewGrid, DeleteInTheZoomViewShowsTheNextOrTheNewLast)
{
    Open(3);
    ClickImage(2);
    Key(Qt::Key_Return);
    // ZoomedImage counts from 1, so index 2 shows as 3.
    ASSERT_EQ(View()->ZoomedImage(), 3);
    Trigger("mnuEditDeleteImage");
    // Deleting the last image shows the new last one, 2, and the focus moves to its index, 1.
    EXPECT_EQ(View()->ZoomedImage(), 2);
    EXPECT_EQ(View()->Selection().Focused(), 1);
    EXPECT_EQ(Order(Sprite()), (std::vector<int>{0, 1}));
}

TEST_F(SpriteViewGrid, KeysMoveTheFocus)
{
    Open(10);
    // Ctrl moves the focus without changing the flags, and Ctrl+Space then toggles the focused
    // image.
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(View()->Selection().Focused(), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    // A plain key moves the focus and selects only the image it lands on. Right at the last image
    // stays put.
    Key(Qt::Key_End);
    EXPECT_EQ(View()->Selection().Focused(), 9);
    EXPECT_EQ(Selected(), (std::vector<int>{9}));
    Key(Qt::Key_Right);
    EXPECT_EQ(View()->Selection().Focused(), 9);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Key(Qt::Key_Down);
    // Down from 0 moves one row, which is one column count.
    EXPECT_EQ(View()->Selection().Focused(), View()->Geometry().Columns());
    Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(View()->Selection().CountSelected(), 1);
}

TEST_F(SpriteViewGrid, KeysDoNothingOnAnEmptyGrid)
{
    Start();
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Delete})
        Key(key);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(View()->Selection().Focused(), -1);
    EXPECT_FALSE(window.Document().FileChanged);
}

TEST_F(SpriteViewGrid, ManyImagesScrollTheFocusIntoView)
{
    Open(200);
    QScrollBar* bar = View()->VerticalScrollBar();
    EXPECT_TRUE(bar->isEnabled());
    const frambly::GridGeometry grid = View()->Geometry();
    // The bar's range is the grid's full height less the visible picture, so its maximum shows the
    // last row.
    EXPECT_EQ(bar->maximum(), grid.TotalHeight(200) - Picture()->height());
    Key(Qt::Key_PageDown);
    const int page = grid.PageSize(Picture()->height());
    EXPECT_EQ(View()->Selection().Focused(), page);
    EXPECT_GT(bar->value(), 0);
    // Ctrl+End scrolls to the end but moves no flag, so only the image PageDown chose stays
    // selected.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(Selected(), (std::vector<int>{page}));
}

TEST_F(SpriteViewGrid, ZoomViewShowsOneImageAndThePointerPosition)
{
    Open(3);
    ClickImage(2);
    QTest::mouseDClick(Picture(), Qt::LeftButton, Qt::NoModifier, PointInCell(2));
    EXPECT_FALSE(View()->ThumbnailMode());
    EXPECT_EQ(View()->ZoomedImage(), 3);
    EXPECT_EQ(window.MenuItem("mnuViewZoom")->text(), QStringLiteral("Show thumbnails"));
    EXPECT_FALSE(View()->VerticalScrollBar()->isEnabled());
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), Picture()->mapToGlobal(QPointF(0, 0)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Over the zoomed image the status shows the pointer's image coordinates.
    QApplication::sendEvent(Picture(), &move);
    EXPECT_EQ(Status(), QStringLiteral("(0, 0)"));
    QMouseEvent beyond(QEvent::MouseMove, QPointF(3, 0), Picture()->mapToGlobal(QPointF(3, 0)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Picture(), &beyond);
    // Past the image the status goes back to Ready...
    EXPECT_EQ(Status(), QStringLiteral("Ready..."));

    Trigger("mnuViewZoom");
    EXPECT_TRUE(View()->ThumbnailMode());
    EXPECT_EQ(window.MenuItem("mnuViewZoom")->text(), QStringLiteral("Zoom to image"));
}

TEST_F(SpriteViewGrid, ZoomingFromAnEmptyGridStaysInTheGrid)
{
    Start();
    // With no image to zoom, the toggle leaves the view in thumbnails and the menu text unchanged.
    Trigger("mnuViewZoom");
    EXPECT_TRUE(View()->ThumbnailMode());
    EXPECT_EQ(window.MenuItem("mnuViewZoom")->text(), QStringLiteral("Zoom to image"));
}

TEST_F(SpriteViewGrid, TheInsertMarkerIsErasedByDrawingItAgain)
{
    Open(6);
    const QImage before = Picture()->Surface().copy();
    // Three quarters across cell 4 is the gap after it, position 5.
    View()->ShowInsertMarkerAt(PointInCell(4, 0.75));
    EXPECT_EQ(View()->InsertPosition(), 5);
    EXPECT_NE(Picture()->Surface(), before);
    View()->HideInsertMarker();
    EXPECT_EQ(View()->InsertPosition(), -1);
    // Hiding must restore the surface pixel for pixel, because the marker is erased by drawing it
    // a second time.
    EXPECT_EQ(Picture()->Surface(), before);
}

TEST_F(SpriteViewGrid, CaptionsFitWithASelectionTheMarkerAndTheZoomView)
{
    Open(300);
    for (const char* name : {"optSPR", "optS16555", "optS16565", "lblStatus"}) {
        auto* control = ChildOf<QWidget>(window, name);
        // Each caption control must be at least as large as its size hint, so no text is clipped.
        EXPECT_GE(control->width(), control->sizeHint().width()) << name;
        EXPECT_GE(control->height(), control->sizeHint().height()) << name;
    }
    ClickImage(1);
    ClickImage(3, Qt::ShiftModifier);
    Drag(3, PointInCell(5, 0.25));
    ASSERT_EQ(View()->InsertPosition(), 5);
    const QImage grid = window.grab().toImage();
    // Releasing outside the grid ends the drag without moving anything, before the zoom view is
    // captured.
    Release(QPoint(-40, -40));
    Key(Qt::Key_Return);
    const QImage zoom = window.grab().toImage();
    ASSERT_FALSE(grid.isNull());
    ASSERT_FALSE(zoom.isNull());
    // The shots are only written when the test run asks for them.
    testsupport::SaveShotIfAsked(grid, "frambly-grid.png");
    testsupport::SaveShotIfAsked(zoom, "frambly-zoom.png");
}

TEST_F(SpriteViewGrid, TheWheelScrollsTheGridByRows)
{
    Open(2000);
    QScrollBar* bar = View()->VerticalScrollBar();
    const int row = View()->Geometry().CellHeight();
    TurnWheel(Picture(), 3);
    // Each wheel notch scrolls one cell height, whether the picture or the bar gets it.
    EXPECT_EQ(bar->value(), 3 * row);
    TurnWheel(bar, 1);
    EXPECT_EQ(bar->value(), 4 * row);
    // A positive vertical delta turns the wheel up, so this scrolls back one row.
    TurnWheel(Picture(), 1, QPoint(0, 120));
    EXPECT_EQ(bar->value(), 3 * row);
    // A fine wheel scrolls once its turns make a notch.
    TurnWheel(Picture(), 2, QPoint(0, -60));
    EXPECT_EQ(bar->value(), 4 * row);
    // Enough notches to pass 100000 pixels of rows are sent. The bar stops at its maximum, and the
    // wheel never moves the focus.
    TurnWheel(Picture(), 100000 / row + 10);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(View()->Selection().Focused(), 0);
}

TEST_F(SpriteViewGrid, TheHorizontalBarShowsOnlyForAZoomedImageWiderThanThePicture)
{
    const int wide = 1200;
    media::Sprite sprite = NumberedSprite(media::kSpriteTypeCreatures2565, 1);
    // 1200 × 900 pixels at two bytes each make an image far wider than the picture.
    sprite.AddSpriteImage(sprite.NewSpriteImage(std::vector<uint8_t>(size_t(wide) * 900 * 2, 7), wide, 900));
    const std::string path = testsupport::SandboxPath("wide.s16");
    ASSERT_TRUE(sprite.Save(path));
    StartWith(path);
    QScrollBar* across = View()->HorizontalScrollBar();
    QScrollBar* down = View()->VerticalScrollBar();
    EXPECT_FALSE(across->isVisibleTo(&window));
    const int gridHeight = Picture()->height();

    Key(Qt::Key_Return); // the narrow image
    EXPECT_FALSE(across->isVisibleTo(&window));
    // Zooming to the narrow image must not take room for the horizontal bar from the picture.
    EXPECT_EQ(Picture()->height(), gridHeight);

    Trigger("mnuViewZoom");
    ClickImage(1);
    Key(Qt::Key_Return);
    ASSERT_EQ(View()->ZoomedImage(), 2);
    EXPECT_TRUE(across->isVisibleTo(&window));
    // The bar's range covers the part of the image beyond the picture's width.
    EXPECT_EQ(across->maximum(), wide - Picture()->width());
    TurnWheel(Picture(), 2);
    EXPECT_GT(down->value(), 0);
    const int downBy = down->value();
    TurnWheel(Picture(), 1, QPoint(-120, 0));
    // Two vertical notches scrolled downBy, so one sideways notch must scroll half that across.
    EXPECT_EQ(across->value(), downBy / 2);

    Trigger("mnuViewZoom");
    EXPECT_FALSE(across->isVisibleTo(&window));
}

namespace {

// A 5-6-5 sprite of white images of these sizes, opened in the window.
void OpenImagesOfSizes(frambly::frmFrambly& window, const std::vector<QSize>& sizes)
{
    // All bytes 0xFF make every 16-bit pixel 0xFFFF, so the images are white.
    media::Sprite sprite;
    sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
    for (const QSize size : sizes)
        sprite.AddSpriteImage(sprite.NewSpriteImage(
            std::vector<uint8_t>(size_t(size.width()) * size_t(size.height()) * 2, 0xFF), int16_t(size.width()),
            int16_t(size.height())));
    const std::string path = testsupport::SandboxPath("sizes.s16");
    ASSERT_TRUE(sprite.Save(path));
    // The program name comes first, then -loads16 and the path, as on a real command line.
    window.Start({QStringLiteral("frambly"), QStringLiteral("-loads16"), Q(path)});
}

// The rows of one cell of the picture, from a top to a bottom (exclusive), as an image.
QImage CellBand(const QImage& surface, const frambly::GridGeometry& grid, int index, int top, int bottom)
{
    // Copies rows top to bottom (exclusive) of the cell for `index`, at full cell width.
    return surface.copy(grid.CellLeft(index), grid.CellTop(index, 0) + top, grid.CellWidth(), bottom - top);
}

} // namespace

TEST(SpriteViewCaptionThatFits, IsWholeShortenedWithAnEllipsisOrNothing)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("[640x480]");
    const int whole = metrics.horizontalAdvance(text);
    // Text that fits, exactly or with room to spare, comes back whole.
    EXPECT_EQ(frambly::CaptionThatFits(text, metrics, whole), text);
    EXPECT_EQ(frambly::CaptionThatFits(text, metrics, whole + 10), text);
    // Below the full width the result is either empty or a prefix of at least one character ending
    // in an ellipsis (U+2026), and it never exceeds the width. At width 1 nothing fits.
    for (int width = whole - 1; width >= 0; --width) {
        const QString fitted = frambly::CaptionThatFits(text, metrics, width);
        EXPECT_LE(metrics.horizontalAdvance(fitted), width) << width;
        if (fitted.isEmpty())
            continue;
        ASSERT_TRUE(fitted.endsWith(QChar(0x2026))) << width << ": " << fitted.toStdString();
        EXPECT_TRUE(text.startsWith(fitted.chopped(1))) << width << ": " << fitted.toStdString();
        EXPECT_GE(fitted.size(), 2) << width;
    }
    EXPECT_EQ(frambly::CaptionThatFits(text, metrics, 1), QString());
}

TEST_F(SpriteViewGrid, ASizeCaptionTooWideForItsCellIsShortenedNotCut)
{
    OpenImagesOfSizes(window, {QSize(8, 8), QSize(640, 480), QSize(200, 150), QSize(41, 7)});
    window.Settings().ThumbnailSize = 32;
    window.Settings().ThumbnailSpacing = 4;
    View()->ShowThumbnails();
    const frambly::GridGeometry grid = View()->Geometry();
    // The expected drawing below depends on this 40-pixel cell width.
    ASSERT_EQ(grid.CellWidth(), 40);
    const QImage surface = Picture()->Surface();
    const QFontMetrics metrics(Picture()->font());
    const int captionWidth = grid.CellWidth() - 1;
    ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("[640x480]")), captionWidth);
    // Only the caption rows are compared, from the caption's top to three pixels above the cell's
    // bottom.
    const int top = grid.CellHeight() - 3 - View()->CaptionHeight();
    const int bottom = grid.CellHeight() - 3;
    const char* const sizes[] = {"[640x480]", "[200x150]", "[41x7]"};
    // Image 0 (8×8) has a short caption that is not checked. Indices 1..3 are compared against the
    // caption drawn alone on black in the same rectangle.
    for (int index = 1; index <= 3; ++index) {
        // What the cell should show: the caption as it fits, drawn alone on black.
        QImage expected(grid.CellWidth(), grid.CellHeight(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.setFont(Picture()->font());
        painter.setPen(Qt::white);
        const QString caption = frambly::CaptionThatFits(QString::fromLatin1(sizes[index - 1]), metrics, captionWidth);
        painter.drawText(QRect(0, 2, captionWidth, grid.CellHeight() - 5),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, caption);
        painter.end();
        EXPECT_EQ(CellBand(surface, grid, index, top, bottom), expected.copy(0, top, grid.CellWidth(), bottom - top))
            << sizes[index - 1] << " shown as " << caption.toStdString();
    }
    testsupport::SaveShotIfAsked(window.grab().toImage(), "frambly-narrow-captions.png");
}

TEST_F(SpriteViewGrid, AFarNarrowerOrShorterImageStillShowsInItsCell)
{
    OpenImagesOfSizes(window, {QSize(3, 500), QSize(500, 3)});
    const frambly::GridGeometry grid = View()->Geometry();
    const QImage surface = Picture()->Surface();
    for (int index = 0; index < 2; ++index) {
        // The band skips the caption rows above and below, and the loop skips each edge column, so
        // only thumbnail pixels are counted.
        const QImage band = CellBand(surface, grid, index, View()->CaptionHeight() + 2,
                                     grid.CellHeight() - View()->CaptionHeight() - 3);
        int white = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 1; x < band.width() - 1; ++x)
                white += band.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        // Exactly ThumbnailSize white pixels are expected: a line one pixel thick along the
        // thumbnail's long side, rather than nothing.
        EXPECT_EQ(white, window.Settings().ThumbnailSize) << index;
    }
}
