/*
 * Draws the installer's icon, a box with an arrow pointing into it, with QPainter on a 32-unit
 * grid scaled to each size, and puts the 32- and 16-pixel pictures into one QIcon.
 */
#include "installer_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace installer {

namespace {

QPixmap Draw(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The scale maps the 32-unit drawing onto any size: at 16 pixels it is 0.5, so the box's
    // 22-unit width becomes 11 pixels.
    painter.scale(size / 32.0, size / 32.0);
    // Box body and lid in the 16 colours of the old icons.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(128, 128, 0));
    painter.drawRect(5, 14, 22, 15);
    painter.setBrush(QColor(255, 255, 0));
    painter.drawPolygon(QPolygon({QPoint(5, 14), QPoint(10, 9), QPoint(22, 9), QPoint(27, 14)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // The arrow is drawn without an outline, after the box, so it lies over the lid.
    painter.drawPolygon(QPolygon({QPoint(13, 1), QPoint(19, 1), QPoint(19, 10), QPoint(24, 10),
                                  QPoint(16, 19), QPoint(8, 10), QPoint(13, 10)}));
    painter.setBrush(QColor(128, 0, 0));
    painter.drawRect(14, 22, 4, 7);
    return pixmap;
}

} // namespace

QIcon InstallerIcon()
{
    QIcon icon;
    icon.addPixmap(Draw(32));
    icon.addPixmap(Draw(16));
    return icon;
}

} // namespace installer
