/*
 * Turns dialog-unit coordinates into pixels from a base width and height taken once from the
 * dialog's font when the object is made.
 */
#include "dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace installer {

DialogUnits::DialogUnits(const QWidget& dialog)
{
    const QFontMetrics metrics(dialog.font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width of the 52 letters, halved and rounded: an advance of 364 gives 364 / 26 =
    // 14, then (14 + 1) / 2 = 7.
    baseWidth_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseHeight_ = metrics.height();
}

int DialogUnits::X(int units) const
{
    // Rounded to the nearest pixel: 201 units with a base of 7 give (1407 + 2) / 4 = 352.
    return (units * baseWidth_ + 2) / 4;
}

int DialogUnits::Y(int units) const
{
    // 87 units with a base of 16 give (1392 + 4) / 8 = 174.
    return (units * baseHeight_ + 4) / 8;
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const
{
    return {X(x), Y(y), X(width), Y(height)};
}

QSize DialogUnits::Size(int width, int height) const
{
    return {X(width), Y(height)};
}

void DialogUnits::Place(QWidget& widget, int x, int y, int width, int height) const
{
    widget.setGeometry(Rect(x, y, width, height));
}

} // namespace installer
