/*
 * Helpers shared by the window tests. They build sprites whose images are told apart by their
 * widths, save them into the sandbox and read back the image order. They also drive the window by
 * sending mouse, wheel and key events straight to its picture widget.
 */
#include "frambly_window_fixture.h"

#include "test_sandbox.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

// Lets Google Test print a QString in failure messages, in quotes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace frambly_test {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

media::Sprite NumberedSprite(int spriteType, int count)
{
    media::Sprite sprite;
    sprite.SetSpriteType(spriteType);
    const int bytesPerPixel = spriteType == media::kSpriteTypeCreatures1 ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        // Image i is i + 1 pixels wide and 3 high, so its buffer holds (i + 1) * 3 * bytesPerPixel
        // bytes, all of value i + 1; for i = 2 in a 16-bit type that is 18 bytes of 3.
        std::vector<uint8_t> pixels(size_t((i + 1) * 3 * bytesPerPixel), uint8_t(i + 1));
        sprite.AddSpriteImage(sprite.NewSpriteImage(std::move(pixels), int16_t(i + 1), 3));
    }
    return sprite;
}

std::string SavedSprite(const std::string& name, int spriteType, int count)
{
    const std::string path = testsupport::SandboxPath(name);
    EXPECT_TRUE(NumberedSprite(spriteType, count).Save(path));
    return path;
}

std::vector<int> Order(const media::Sprite& sprite)
{
    std::vector<int> order;
    // Image numbers start at 1, and subtracting one from the width gives back the index
    // NumberedSprite built the image with.
    for (int n = 1; n <= sprite.NumberOfSpritesInFile(); ++n)
        order.push_back(sprite.SpriteImages(n)->Width() - 1);
    return order;
}

FramblyWindow::~FramblyWindow()
{
    // Runs before the window member is destroyed, so the document is already marked unchanged by
    // then.
    window.Document().FileChanged = false;
}

void FramblyWindow::Start(const QStringList& arguments)
{
    // The program name goes first, as it would in argv.
    window.Start(QStringList{QStringLiteral("frambly")} + arguments);
}

void FramblyWindow::Trigger(const char* menuItem)
{
    QAction* item = window.MenuItem(menuItem);
    ASSERT_NE(item, nullptr) << menuItem;
    item->trigger();
}

QPoint FramblyWindow::PointInCell(int index, double across)
{
    const frambly::GridGeometry grid = View()->Geometry();
    // The horizontal position is a fraction of the cell's width; the vertical one is the cell's
    // middle, allowing for the current scroll offset.
    return {grid.CellLeft(index) + int(grid.CellWidth() * across),
            grid.CellTop(index, View()->VerticalScrollBar()->value()) + grid.CellHeight() / 2};
}

void FramblyWindow::Click(QPoint at, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(Picture(), Qt::LeftButton, modifiers, at);
}

namespace {

// The event is delivered at once through sendEvent, without waiting for the event loop.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

void TurnWheel(QWidget* target, int notches, QPoint delta)
{
    for (int i = 0; i < notches; ++i) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
}

// A press names the left button and holds it, a move names no button but keeps the left one held,
// and a release names the left button and leaves none held.
void FramblyWindow::Press(QPoint at)
{
    SendMouse(Picture(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void FramblyWindow::MoveWithLeftButton(QPoint to)
{
    SendMouse(Picture(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void FramblyWindow::Release(QPoint at)
{
    SendMouse(Picture(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void FramblyWindow::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(Picture(), key, modifiers);
}

} // namespace frambly_test
