#pragma once

#include "script_editor_settings.h"

#include <QList>
#include <QRect>

#include <cstdint>

namespace scripting {

// Window placements are stored in twips, 15 to a pixel.
int TwipsToPixels(int32_t twips);
int32_t PixelsToTwips(int pixels);

// The stored placement in pixels.
QRect StoredPlacement(const ScriptEditorSettings& settings);
void StorePlacement(ScriptEditorSettings& settings, const QRect& pixels, bool maximised);

// A stored placement made usable: a size that is not positive becomes
// fallbackSize, a size larger than all screens together is cut to them, and a
// window that would lie on none of the screens is moved onto the first.
QRect PlacementOnScreens(QRect wanted, const QList<QRect>& screens, const QSize& fallbackSize);

} // namespace scripting
