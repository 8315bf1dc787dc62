#pragma once

#include <optional>

namespace media {
class Sprite;
}

namespace frambly {

// The pointer must go this far (squared, in pixels) from a press before a move starts.
inline constexpr int kDragStartDistanceSquared = 25;

// The states of moving an image by dragging it inside the grid: a press on an
// image arms it, a move of 5 pixels or more with only the left button down
// starts it, and while it runs the insert position follows the pointer.
class ImageMoveDrag {
public:
    // A left press in the grid: on an image (pressX, pressY kept) or on no image
    // (then no move can start from it). A press in the zoom view is a miss too.
    void Press(bool hitImage, int x, int y);
    // A pointer move. True when it starts the move: only the left button down,
    // the grid shown with a focused image, and far enough from the press.
    bool Move(bool onlyLeftButton, bool noButton, bool gridWithFocus, int x, int y);
    // The button went up, or the move was dropped: back to idle.
    void Finish();

    bool Dragging() const { return dragging_; }
    int PressX() const { return pressX_; }
    int PressY() const { return pressY_; }

private:
    bool dragging_ = false;
    int pressX_ = -1;
    int pressY_ = -1;
};

// The index at which the image from index `from` lands when it is put before
// the place insertPosition, or nothing when it would land on its own place.
std::optional<int> MovedImageIndex(int from, int insertPosition);

// Moves the image at 0-based index `from` to index `to` in one rotation of the
// list: no image is held twice, and the count never grows.
bool MoveSpriteImage(media::Sprite& sprite, int from, int to);

} // namespace frambly
