/*
 * Tests the editor's zoomed view of one image: whether the scroll bars, the drawn picture and the
 * pointer position in the status line keep telling of the same pixels through resizes and wheel
 * scrolling, and when the status line drops the position. Each image pixel holds a distinct 5-6-5
 * word from WordAt. ColourOf turns that word into the colour the library draws, so
 * ExpectViewAgrees can predict any picture pixel from the two bar values. The fixture keeps the
 * zoomed image's size so each bar's expected overhang can be worked out.
 */
#include "frambly_window_fixture.h"

#include "test_sandbox.h"
#include "window_shot.h"

#include "utility/corvisk_binding.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

using namespace frambly_test;

namespace {

// A 5-6-5 word for every pixel that tells its place apart from its neighbours'.
uint16_t WordAt(int x, int y)
{
    // Multiplies each coordinate by its own odd constant, mixes them with XOR and keeps the bits
    // from 9 up, cut to 16. Neighbouring pixels then differ, so a view scrolled one pixel off
    // shows a wrong colour.
    return uint16_t((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 9);
}

// The colour the library draws a 5-6-5 word in.
QRgb ColourOf(uint16_t word)
{
    // Draws the word into one pixel through the library's own call, so the expected colour follows
    // the library's conversion rather than a hand-written one.
    QImage pixel(1, 1, QImage::Format_RGB32);
    QPainter painter(&pixel);
    corvisk::DrawBitmapXY(&painter, 0, 0, media::kSpriteTypeCreatures2565, 1, 1, &word);
    painter.end();
    return pixel.pixel(0, 0);
}

class ZoomView : public FramblyWindow {
protected:
    // Opens a document of one 5-6-5 image of this size and zooms to it.
    void ZoomTo(int width, int height)
    {
        media::Sprite sprite;
        sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint16_t word = WordAt(x, y);
                // Each word is stored low byte first.
                pixels.insert(pixels.end(), {uint8_t(word & 0xFF), uint8_t(word >> 8)});
            }
        sprite.AddSpriteImage(sprite.NewSpriteImage(pixels, int16_t(width), int16_t(height)));
        const std::string path = testsupport::SandboxPath("zoom.s16");
        ASSERT_TRUE(sprite.Save(path));
        StartWith(path);
        imageWidth = width;
        imageHeight = height;
        // Return on the grid zooms into the current image; the assert checks that the view really
        // left thumbnail mode.
        Key(Qt::Key_Return);
        ASSERT_FALSE(View()->ThumbnailMode());
    }

    void ResizeWindow(QSize size)
    {
        window.resize(size);
        // Waits until the new size has been applied, then runs pending events so the layout and
        // bars have followed before anything is checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == size; }));
        QCoreApplication::processEvents();
    }

    void PointerAt(QPoint at)
    {
        // A move event with no button held, sent straight to the picture, so only the pointer
        // tracking reacts.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Picture()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &move);
    }

    QString Status() { return ChildOf<QLabel>(window, "lblStatus")->text(); }

    // A bar is off at 0 while the image fits the picture, else its range is the overhang.
    void ExpectBarFits(QScrollBar* bar, int visible, int extent, const char* which)
    {
        // For a 640-wide image in a 500-wide picture the bar must run from 0 to 140; in a 900-wide
        // picture it must be disabled at 0.
        if (visible >= extent) {
            EXPECT_FALSE(bar->isEnabled()) << which;
            EXPECT_EQ(bar->value(), 0) << which;
        } else {
            EXPECT_TRUE(bar->isEnabled()) << which;
            EXPECT_EQ(bar->maximum(), extent - visible) << which;
            EXPECT_LE(bar->value(), bar->maximum()) << which;
        }
    }

    // The bars, the picture and the pointer position in the status line tell
    // of the same pixels.
    void ExpectViewAgrees(QPoint pointer)
    {
        const int across = View()->HorizontalScrollBar()->value();
        const int down = View()->VerticalScrollBar()->value();
        ExpectBarFits(View()->HorizontalScrollBar(), Picture()->width(), imageWidth, "across");
        ExpectBarFits(View()->VerticalScrollBar(), Picture()->height(), imageHeight, "down");
        const QImage& surface = Picture()->Surface();
        // Probes only the part of the surface that shows image pixels. For a 640-wide image
        // scrolled by 140 on a 500-wide surface, right is min(500, 500) - 1 = 499.
        const int right = std::min(surface.width(), imageWidth - across) - 1;
        const int bottom = std::min(surface.height(), imageHeight - down) - 1;
        for (const QPoint probe : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom),
                                   QPoint(right / 2, bottom / 3)})
            EXPECT_EQ(surface.pixel(probe), ColourOf(WordAt(probe.x() + across, probe.y() + down)))
                << probe.x() << "," << probe.y() << " scrolled " << across << "," << down;
        // The status line gives image coordinates: the pointer's picture position plus the scroll
        // offsets.
        EXPECT_EQ(Status(), QStringLiteral("(%1, %2)").arg(pointer.x() + across).arg(pointer.y() + down));
    }

    void ScrollDownAndRight(int notches)
    {
        // A negative angle delta turns the wheel away from the content, scrolling down on the
        // vertical axis and then right on the horizontal one.
        TurnWheel(Picture(), notches, QPoint(0, -120));
        TurnWheel(Picture(), notches, QPoint(-120, 0));
    }

    int imageWidth = 0;
    int imageHeight = 0;
};

} // namespace

TEST_F(ZoomView, AnEnlargedWindowThatFitsTheImageShowsItFromItsTopLeft)
{
    // The window starts smaller than the 640x480 image, so both bars have room to scroll.
    ResizeWindow(QSize(500, 450));
    ZoomTo(640, 480);
    const QPoint pointer(7, 5);
    PointerAt(pointer);
    ScrollDownAndRight(8);
    ASSERT_GT(View()->VerticalScrollBar()->value(), 0);
    ASSERT_GT(View()->HorizontalScrollBar()->value(), 0);
    ExpectViewAgrees(pointer);

    // Once the picture is larger than the image on both axes, both bars must return to 0 and the
    // image must show from its top left.
    ResizeWindow(QSize(900, 750));
    ASSERT_GE(Picture()->height(), imageHeight);
    ASSERT_GE(Picture()->width(), imageWidth);
    EXPECT_EQ(View()->VerticalScrollBar()->value(), 0);
    EXPECT_EQ(View()->HorizontalScrollBar()->value(), 0);
    ExpectViewAgrees(pointer);
    testsupport::SaveShotIfAsked(window.grab().toImage(), "frambly-zoom-enlarged.png");
}

TEST_F(ZoomView, EveryResizeKeepsTheBarsThePictureAndTheStatusInStep)
{
    ResizeWindow(QSize(500, 450));
    ZoomTo(640, 480);
    const QPoint pointer(3, 2);
    PointerAt(pointer);
    ScrollDownAndRight(20);
    // Each axis on its own and both together, larger and smaller.
    const QSize sizes[] = {{500, 800}, {500, 450}, {900, 450}, {500, 450}, {900, 800},
                           {420, 380}, {700, 450}, {700, 800}, {560, 600}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ResizeWindow(size);
        ExpectViewAgrees(pointer);
        // Scrolling again after each resize checks that the bars take the new range, not only the
        // one the resize left them.
        ScrollDownAndRight(20);
        ExpectViewAgrees(pointer);
    }
}

TEST_F(ZoomView, TheStatusLineLeavesThePointerPositionWithTheZoomView)
{
    ZoomTo(40, 30);
    PointerAt(QPoint(4, 6));
    EXPECT_EQ(Status(), QStringLiteral("(4, 6)"));
    Key(Qt::Key_Return); // back to the grid, the pointer where it was
    EXPECT_TRUE(View()->ThumbnailMode());
    EXPECT_EQ(Status(), QStringLiteral("Ready..."));
    Key(Qt::Key_Return); // zoomed again under the same pointer
    EXPECT_EQ(Status(), QStringLiteral("(4, 6)"));

    // A new document leaves the zoom view for the grid and drops the position.
    Trigger("mnuFileNew");
    EXPECT_TRUE(View()->ThumbnailMode());
    EXPECT_EQ(Status(), QStringLiteral("Ready..."));
}

TEST_F(ZoomView, APointerThatLeftThePictureIsNotFollowed)
{
    ZoomTo(40, 30);
    PointerAt(QPoint(4, 6));
    // A Leave event tells the picture the pointer is gone, so zooming again must not bring the old
    // position back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Picture(), &leave);
    Key(Qt::Key_Return);
    EXPECT_EQ(Status(), QStringLiteral("Ready..."));
    Key(Qt::Key_Return); // zoomed again with the pointer elsewhere
    EXPECT_FALSE(View()->ThumbnailMode());
    EXPECT_EQ(Status(), QStringLiteral("Ready..."));
}

TEST_F(ZoomView, DeletingTheLastZoomedImageLeavesNoPosition)
{
    ZoomTo(40, 30);
    PointerAt(QPoint(1, 1));
    EXPECT_EQ(Status(), QStringLiteral("(1, 1)"));
    // The document had one image; deleting it leaves none zoomed, so ZoomedImage reads 0 and the
    // status line returns to its idle text.
    Key(Qt::Key_Delete);
    EXPECT_EQ(View()->ZoomedImage(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Ready..."));
}

// A bar with nothing left to scroll keeps no range from the grid or from a
// smaller window, which would show a stale thumb on the greyed bar.
TEST_F(ZoomView, ABarWithNothingToScrollKeepsNoRangeFromBefore)
{
    // Three hundred images make the grid taller than the window, so the vertical bar has a range
    // before zooming.
    StartWith(SavedSprite("long.s16", media::kSpriteTypeCreatures2565, 300));
    QScrollBar* down = View()->VerticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    Key(Qt::Key_Return);
    ASSERT_FALSE(View()->ThumbnailMode());
    // Zoomed onto an image that fits, the bar must drop the grid's range, not only grey out.
    EXPECT_FALSE(down->isEnabled());
    EXPECT_EQ(down->maximum(), 0);

    ResizeWindow(QSize(500, 450));
    ZoomTo(640, 480);
    QScrollBar* across = View()->HorizontalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    // Growing past the image must clear the ranges that the smaller window gave both bars.
    ResizeWindow(QSize(900, 750));
    EXPECT_EQ(down->maximum(), 0);
    EXPECT_EQ(across->maximum(), 0);
    testsupport::SaveShotIfAsked(window.grab().toImage(), "frambly-zoom-fits.png");
}
