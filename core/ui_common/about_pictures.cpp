/*
 * Paints the About box pictures with QPainter onto transparent, antialiased pixmaps. Both slide
 * pictures call DrawCard first, which leaves a clip path on the painter. That clip cuts the
 * figures drawn after it, whose bodies run past the lower edge, to the card's rounded inside.
 * DrawPerson paints a figure back to front and ends with DrawFace; its shapes sit at multiples of
 * the head radius from the head centre, so one PersonLook draws at any size.
 */
#include "about_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ui_common {

namespace {

// Colours and features of one figure; longHair is painted behind the head, while glasses and beard
// are painted by DrawFace.
struct PersonLook {
    QColor skin;
    QColor hair;
    QColor shirt;
    bool longHair = false;
    bool glasses = false;
    bool beard = false;
};

const QColor kOutline(60, 40, 30);

QPixmap TransparentPixmap(int width, int height)
{
    QPixmap picture(width, height);
    // Filled transparent so the area outside the card's rounded corners stays see-through.
    picture.fill(Qt::transparent);
    return picture;
}

// A framed card with a soft gradient, the ground every slide picture stands on.
void DrawCard(QPainter& painter, const QRectF& area, const QColor& top, const QColor& bottom)
{
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0, top);
    ground.setColorAt(1, bottom);
    painter.setPen(QPen(bottom.darker(160), 1));
    painter.setBrush(ground);
    // Inset by half a pixel so the 1-pixel border falls on whole pixels.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QPainterPath clip;
    // The clip stays set on the painter after return, inset by the border's width.
    clip.addRoundedRect(area.adjusted(1, 1, -1, -1), 5.5, 5.5);
    painter.setClipPath(clip);
}

void DrawFace(QPainter& painter, QPointF centre, qreal radius, const PersonLook& look)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutline);
    const qreal eyeY = centre.y() - radius * 0.05;
    const qreal eyeDx = radius * 0.36;
    const qreal eyeSize = radius * 0.11;
    // Eyes are 1.2 times taller than wide; the glasses centre their lenses on these same points.
    painter.drawEllipse(QPointF(centre.x() - eyeDx, eyeY), eyeSize, eyeSize * 1.2);
    painter.drawEllipse(QPointF(centre.x() + eyeDx, eyeY), eyeSize, eyeSize * 1.2);

    painter.setBrush(QColor(235, 120, 110, 90));
    painter.drawEllipse(QPointF(centre.x() - radius * 0.55, centre.y() + radius * 0.28), radius * 0.16, radius * 0.1);
    painter.drawEllipse(QPointF(centre.x() + radius * 0.55, centre.y() + radius * 0.28), radius * 0.16, radius * 0.1);

    if (look.beard) {
        painter.setBrush(look.hair);
        QPainterPath beard;
        beard.moveTo(centre.x() - radius * 0.95, centre.y() + radius * 0.25);
        // The lower curve bulges to 1.6 radii below the centre and the upper one back to 0.95,
        // leaving a crescent along the jaw; it is drawn before the mouth so the mouth stays on
        // top.
        beard.quadTo(centre.x(), centre.y() + radius * 1.6, centre.x() + radius * 0.95, centre.y() + radius * 0.25);
        beard.quadTo(centre.x(), centre.y() + radius * 0.95, centre.x() - radius * 0.95, centre.y() + radius * 0.25);
        painter.drawPath(beard);
    }

    // The width never falls below 1 pixel: radius 10 gives 0.8, raised to 1.
    QPen mouth(kOutline, qMax<qreal>(1.0, radius * 0.08), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(mouth);
    painter.setBrush(Qt::NoBrush);
    const QRectF smile(centre.x() - radius * 0.32, centre.y() + radius * 0.08, radius * 0.64, radius * 0.46);
    // Qt angles are in sixteenths of a degree; the arc runs from 200 to 340 degrees, the lower
    // part of the box, which makes a smile.
    painter.drawArc(smile, 200 * 16, 140 * 16);

    if (look.glasses) {
        // The lenses stay unfilled because the brush is still NoBrush from the mouth.
        painter.setPen(QPen(QColor(40, 40, 60), qMax<qreal>(1.0, radius * 0.07)));
        const qreal lens = radius * 0.25;
        painter.drawEllipse(QPointF(centre.x() - eyeDx, eyeY), lens, lens);
        painter.drawEllipse(QPointF(centre.x() + eyeDx, eyeY), lens, lens);
        painter.drawLine(QPointF(centre.x() - eyeDx + lens, eyeY), QPointF(centre.x() + eyeDx - lens, eyeY));
    }
}

// A head-and-shoulders figure; the body runs down past the card's lower edge.
void DrawPerson(QPainter& painter, QPointF head, qreal radius, const PersonLook& look)
{
    painter.setPen(QPen(kOutline, 1));
    // Long hair goes first so the shoulders and head cover all but its outer edge.
    if (look.longHair) {
        painter.setBrush(look.hair);
        painter.drawRoundedRect(QRectF(head.x() - radius * 1.15, head.y() - radius * 1.05, radius * 2.3, radius * 2.6),
                                radius, radius);
    }
    painter.setBrush(look.shirt);
    painter.drawRoundedRect(QRectF(head.x() - radius * 1.7, head.y() + radius * 1.15, radius * 3.4, radius * 3),
                            radius * 0.9, radius * 0.9);
    painter.setBrush(look.skin);
    painter.drawRect(QRectF(head.x() - radius * 0.3, head.y() + radius * 0.8, radius * 0.6, radius * 0.45));
    painter.drawEllipse(head, radius, radius * 1.05);

    painter.setBrush(look.hair);
    QPainterPath hair;
    hair.moveTo(head.x() - radius * 1.02, head.y() - radius * 0.05);
    hair.quadTo(head.x() - radius * 1.05, head.y() - radius * 1.3, head.x(), head.y() - radius * 1.12);
    hair.quadTo(head.x() + radius * 1.05, head.y() - radius * 1.3, head.x() + radius * 1.02, head.y() - radius * 0.05);
    // The third curve runs back through a point below the crown, giving a fringe; the path is
    // filled as closed.
    hair.quadTo(head.x() + radius * 0.4, head.y() - radius * 0.75, head.x() - radius * 1.02, head.y() - radius * 0.05);
    painter.drawPath(hair);

    DrawFace(painter, head, radius, look);
}

const PersonLook kUlvarth{QColor(246, 206, 170), QColor(120, 72, 40), QColor(58, 110, 180), false, true, true};
const PersonLook kPemblis{QColor(240, 196, 160), QColor(196, 84, 40), QColor(120, 170, 80), true, false, false};

QPixmap DrawPortrait(int width, int height, const PersonLook& look, const QColor& top, const QColor& bottom)
{
    QPixmap picture = TransparentPixmap(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawCard(painter, QRectF(0, 0, width, height), top, bottom);
    // The head sits at 40 percent of the height with a radius of a fifth of the width, so a width
    // of 77 gives a radius of 15.4.
    DrawPerson(painter, QPointF(width / 2.0, height * 0.4), width * 0.2, look);
    return picture;
}

} // namespace

QPixmap DrawProgramIcon()
{
    QPixmap icon = TransparentPixmap(64, 64);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fur(222, 138, 60);
    painter.setPen(QPen(kOutline, 1.5));

    for (const bool left : {true, false}) {
        // Mirrors x about 31, the centre of the head ellipse (5 to 57), so the loop paints the
        // left ear and then the right one.
        const auto x = [left](qreal value) { return left ? value : 62 - value; };
        QPainterPath ear;
        ear.moveTo(x(9), 24);
        ear.quadTo(x(3), 1, x(24), 10);
        ear.closeSubpath();
        // The ears are painted before the head, which covers their bases.
        painter.setBrush(fur.darker(110));
        painter.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(x(11), 19);
        inner.quadTo(x(7), 6, x(20), 11);
        inner.closeSubpath();
        painter.setBrush(QColor(246, 170, 160));
        // The inner ear has no outline; the pen is put back afterwards for the next ear.
        painter.setPen(Qt::NoPen);
        painter.drawPath(inner);
        painter.setPen(QPen(kOutline, 1.5));
    }

    // The gradient centre sits up and to the left of the head centre, so the light part falls
    // there.
    QRadialGradient head(QPointF(25, 24), 36);
    head.setColorAt(0, QColor(255, 206, 130));
    head.setColorAt(1, fur);
    painter.setBrush(head);
    painter.drawEllipse(QRectF(5, 8, 52, 50));

    // The four markings across the brow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(160, 84, 32, 210));
    for (const QPointF spot : {QPointF(14, 25), QPointF(24, 18), QPointF(38, 18), QPointF(48, 25)})
        painter.drawEllipse(spot, 3.2, 3.2);

    for (const qreal eyeX : {23.0, 39.0}) {
        painter.setBrush(Qt::white);
        painter.setPen(QPen(kOutline, 1));
        painter.drawEllipse(QPointF(eyeX, 31), 5, 5.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 30, 60));
        // The pupil and its highlight are offset to the right of the eye's centre.
        painter.drawEllipse(QPointF(eyeX + 1, 32), 2.6, 3);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(eyeX + 1.8, 30.8), 0.9, 0.9);
    }

    // The muzzle comes first, then the nose over its top and the mouth curve below.
    painter.setBrush(QColor(255, 230, 190));
    painter.drawEllipse(QPointF(31, 45), 10, 7.5);
    painter.setBrush(QColor(70, 40, 40));
    painter.drawEllipse(QPointF(31, 40.5), 3.6, 2.6);
    painter.setPen(QPen(kOutline, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(26, 47);
    mouth.quadTo(31, 51.5, 36, 47);
    painter.drawPath(mouth);
    return icon;
}

QPixmap DrawBothPicture()
{
    QPixmap picture = TransparentPixmap(77, 74);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawCard(painter, QRectF(0, 0, 77, 74), QColor(255, 226, 170), QColor(240, 150, 110));
    DrawPerson(painter, QPointF(24, 31), 10.5, kUlvarth);
    DrawPerson(painter, QPointF(53, 33), 10, kPemblis);
    return picture;
}

QPixmap DrawUlvarthPicture()
{
    return DrawPortrait(77, 86, kUlvarth, QColor(200, 228, 255), QColor(120, 170, 230));
}

QPixmap DrawPemblisPicture()
{
    return DrawPortrait(77, 87, kPemblis, QColor(220, 245, 205), QColor(140, 200, 130));
}

} // namespace ui_common
