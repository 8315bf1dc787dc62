#pragma once

#include "core/media/sprite.h"

#include <QString>

namespace frambly {

// The one document of the program: the sprite, the path of its file (empty
// while untitled) and whether it has unsaved changes.
struct SpriteDocument {
    media::Sprite CurrentSprite;
    QString CurrentSpriteFileName;
    bool FileChanged = false;
};

} // namespace frambly
