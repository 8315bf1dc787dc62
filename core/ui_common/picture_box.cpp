/*
 * Paints one pixmap at its logical size and turns mouse events into pointerMoved and clicked
 * signals in widget coordinates.
 */
#include "picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui_common {

PictureBox::PictureBox(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture)
{
    // Tracking reports moves with no button held; the size is the pixmap's device-independent
    // size, so a high-DPI pixmap keeps its logical size.
    setMouseTracking(true);
    setFixedSize(picture_.deviceIndependentSize().toSize());
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved(event->position().toPoint());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    emit pointerMoved(event->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press on this box first and a release still inside it.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace ui_common
