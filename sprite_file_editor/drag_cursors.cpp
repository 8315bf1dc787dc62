/*
 * Paints the two pointers used while an image is dragged, each on a blank, transparent 32 by 32
 * picture.
 */
#include "drag_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace frambly {

namespace {

QPixmap BlankCursorPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    return picture;
}

QPen OutlinedPen(const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    // Mitred joins keep the arrow's corners sharp.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

QCursor MoveOverGridCursor()
{
    QPixmap picture = BlankCursorPicture();
    QPainter painter(&picture);
    QPainterPath arrow;
    arrow.moveTo(16, 8);
    arrow.lineTo(16, 20);
    arrow.lineTo(19, 17);
    arrow.lineTo(21, 22);
    arrow.lineTo(23, 21);
    arrow.lineTo(21, 16);
    arrow.lineTo(25, 16);
    arrow.closeSubpath();
    painter.setPen(OutlinedPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(9, 23, 14, 7);
    painter.end();
    // The hotspot is the arrow's tip at 16, 8.
    return QCursor(picture, 16, 8);
}

QCursor MoveOutsideGridCursor()
{
    QPixmap picture = BlankCursorPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The wider white strokes are drawn first, so the black strokes on top keep a white rim.
    painter.setPen(OutlinedPen(Qt::white, 5));
    painter.drawEllipse(QPointF(15, 15), 10, 10);
    painter.drawLine(QPointF(8, 8), QPointF(22, 22));
    painter.setPen(OutlinedPen(Qt::black, 3));
    painter.drawEllipse(QPointF(15, 15), 10, 10);
    painter.drawLine(QPointF(8, 8), QPointF(22, 22));
    painter.end();
    // The hotspot is the circle's centre.
    return QCursor(picture, 15, 15);
}

} // namespace frambly
