/*
 * Paints and resizes the drawing surface: a paint event copies only the damaged rectangle from the
 * kept picture, and a resize makes a new picture that keeps the old top-left content, then signals
 * the owner to redraw.
 */
#include "sprite_picture.h"

#include <QPainter>
#include <QResizeEvent>

namespace frambly {

SpritePicture::SpritePicture(QWidget* parent) : QWidget(parent), surface_(1, 1, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("picSprite"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fill(Qt::black);
}

void SpritePicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), surface_, event->rect());
}

void SpritePicture::resizeEvent(QResizeEvent* event)
{
    // The picture never goes below 1 by 1, so a widget collapsed to zero still has an image to
    // draw into.
    const QSize size = event->size().expandedTo(QSize(1, 1));
    if (surface_.size() != size) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(Qt::black);
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface_);
        painter.end();
        surface_ = std::move(grown);
    }
    // resized is emitted even when the size is unchanged, so every resize event leads to a redraw.
    emit resized();
}

} // namespace frambly
