/*
 * Tracks pressing and dragging an image in the grid and turns a drop place into a move. Press arms
 * a drag with the press point, Move starts it once the pointer has gone far enough, and Finish
 * ends it. MovedImageIndex and MoveSpriteImage then give the target index and apply it.
 */
#include "image_move.h"

#include "core/media/sprite.h"

namespace frambly {

void ImageMoveDrag::Press(bool hitImage, int x, int y)
{
    pressX_ = hitImage ? x : -1;
    pressY_ = hitImage ? y : -1;
}

bool ImageMoveDrag::Move(bool onlyLeftButton, bool noButton, bool gridWithFocus, int x, int y)
{
    if (noButton) {
        dragging_ = false;
        return false;
    }
    if (!onlyLeftButton || !gridWithFocus || dragging_ || pressX_ < 0)
        return false;
    // Example: dx 3 and dy 4 give 25, which starts the move.
    const long dx = long(x) - pressX_;
    const long dy = long(y) - pressY_;
    if (dx * dx + dy * dy < kDragStartDistanceSquared)
        return false;
    dragging_ = true;
    return true;
}

void ImageMoveDrag::Finish()
{
    dragging_ = false;
}

std::optional<int> MovedImageIndex(int from, int insertPosition)
{
    if (insertPosition < 0 || insertPosition == from || insertPosition == from + 1)
        return std::nullopt;
    // Example: from 2, place 5 gives index 4, place 0 gives 0, and place 2 or 3 gives nothing.
    return insertPosition < from ? insertPosition : insertPosition - 1;
}

bool MoveSpriteImage(media::Sprite& sprite, int from, int to)
{
    const int count = sprite.NumberOfSpritesInFile();
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    const auto image = sprite.SpriteImages(from + 1);
    // The image is removed first, so `to` counts in the shortened list.
    sprite.DeleteSpriteImage(from + 1);
    return sprite.InsertSpriteImage(to + 1, image);
}

} // namespace frambly
