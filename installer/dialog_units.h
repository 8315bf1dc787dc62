#pragma once

#include <QRect>

class QWidget;

namespace installer {

// Places widgets by dialog units: a quarter of the font's average character
// width across, an eighth of its height down, as the dialog templates were laid out.
class DialogUnits {
public:
    explicit DialogUnits(const QWidget& dialog);

    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;
    void Place(QWidget& widget, int x, int y, int width, int height) const;

private:
    int X(int units) const;
    int Y(int units) const;

    int baseWidth_;
    int baseHeight_;
};

} // namespace installer
