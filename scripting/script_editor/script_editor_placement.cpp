/*
 * Converts the script editor's window placement between stored twips and pixels, and fits a stored
 * rectangle to the current screens. StoredPlacement and StorePlacement map to and from the
 * settings fields, and PlacementOnScreens takes the pixel rectangle that StoredPlacement gives.
 */
#include "script_editor_placement.h"

#include <algorithm>
#include <cmath>

namespace scripting {

namespace {

constexpr int TwipsPerPixel = 15;

} // namespace

int TwipsToPixels(int32_t twips)
{
    // Rounds to the nearest pixel: 22 twips give 1 and 23 give 2. The stored -1 gives 0, so an
    // unset size reaches PlacementOnScreens as zero and takes the fallback size.
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

int32_t PixelsToTwips(int pixels)
{
    // The product is formed in 64 bits and clamped, so a large pixel value cannot overflow the
    // 32-bit field.
    const int64_t twips = static_cast<int64_t>(pixels) * TwipsPerPixel;
    return static_cast<int32_t>(std::clamp<int64_t>(twips, INT32_MIN, INT32_MAX));
}

QRect StoredPlacement(const ScriptEditorSettings& settings)
{
    return {TwipsToPixels(settings.ScriptEditorLeft), TwipsToPixels(settings.ScriptEditorTop),
            TwipsToPixels(settings.ScriptEditorWidth), TwipsToPixels(settings.ScriptEditorHeight)};
}

void StorePlacement(ScriptEditorSettings& settings, const QRect& pixels, bool maximised)
{
    settings.ScriptEditorMaximised = maximised;
    settings.ScriptEditorLeft = PixelsToTwips(pixels.x());
    settings.ScriptEditorTop = PixelsToTwips(pixels.y());
    settings.ScriptEditorWidth = PixelsToTwips(pixels.width());
    settings.ScriptEditorHeight = PixelsToTwips(pixels.height());
}

QRect PlacementOnScreens(QRect wanted, const QList<QRect>& screens, const QSize& fallbackSize)
{
    if (wanted.width() <= 0 || wanted.height() <= 0)
        wanted.setSize(fallbackSize);
    if (screens.isEmpty())
        return wanted;
    QRect desktop;
    for (const QRect& screen : screens)
        desktop |= screen;
    wanted.setSize(wanted.size().boundedTo(desktop.size()));
    for (const QRect& screen : screens) {
        if (screen.intersects(wanted))
            return wanted;
    }
    const QRect& first = screens.front();
    wanted.setSize(wanted.size().boundedTo(first.size()));
    // QRect's right() is left + width - 1, so the upper bound puts the window's right edge on the
    // screen's. On a first screen 1920 wide, an 800-wide window at x 5000 moves to x 1120.
    wanted.moveTopLeft({std::clamp(wanted.x(), first.left(), first.right() - wanted.width() + 1),
                        std::clamp(wanted.y(), first.top(), first.bottom() - wanted.height() + 1)});
    return wanted;
}

} // namespace scripting
