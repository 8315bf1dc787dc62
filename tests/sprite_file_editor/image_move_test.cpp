/*
 * Tests for reordering images. ImageMoveDrag decides when a press followed by pointer moves
 * becomes a drag. MovedImageIndex turns an image index and an insert gap into the index the image
 * ends at, or into nothing when the image would stay where it is. MoveSpriteImage then performs
 * that move on a sprite. The test sprites mark each image by its width, so the order after a move
 * reads back as a list of the original indices.
 */
#include "sprite_file_editor/image_move.h"

#include "core/media/sprite.h"

#include <gtest/gtest.h>

using namespace frambly;

namespace {

// Images told apart by their widths 1, 2, 3, ...
media::Sprite SpriteOfWidths(int count)
{
    // Image i gets width i + 1, height 1 and i + 1 pixel bytes, so no two images are alike.
    media::Sprite sprite;
    sprite.SetSpriteType(media::kSpriteTypeCreatures1);
    for (int i = 0; i < count; ++i)
        sprite.AddSpriteImage(sprite.NewSpriteImage(std::vector<uint8_t>(i + 1), int16_t(i + 1), 1));
    return sprite;
}

// Reads the images by their 1-based index and gives each width minus one, so an untouched
// SpriteOfWidths(5) reads {0, 1, 2, 3, 4}.
std::vector<int> Order(const media::Sprite& sprite)
{
    std::vector<int> order;
    for (int n = 1; n <= sprite.NumberOfSpritesInFile(); ++n)
        order.push_back(sprite.SpriteImages(n)->Width() - 1);
    return order;
}

} // namespace

TEST(ImageMoveDrag, StartsFivePixelsFromAPressOnAnImage)
{
    struct Case { int dx; int dy; bool starts; };
    // The cases fit a straight-line distance of five pixels or more. An offset of 3,4 is exactly 5
    // and starts the drag, while 3,3 is about 4.24 and does not.
    for (const Case c : {Case{3, 3, false}, Case{3, 4, true}, Case{-5, 0, true}, Case{0, 4, false}}) {
        ImageMoveDrag drag;
        drag.Press(true, 10, 10);
        EXPECT_EQ(drag.Move(true, false, true, 10 + c.dx, 10 + c.dy), c.starts) << c.dx << "," << c.dy;
        EXPECT_EQ(drag.Dragging(), c.starts);
    }
}

TEST(ImageMoveDrag, NeedsOnlyTheLeftButtonAFocusAndAPressThatHit)
{
    ImageMoveDrag drag;
    drag.Press(true, 10, 10);
    EXPECT_FALSE(drag.Move(false, false, true, 30, 30)); // another button too
    EXPECT_FALSE(drag.Move(true, false, false, 30, 30)); // zoom view or no focus
    drag.Press(false, 10, 10);                           // a later press on no image
    EXPECT_FALSE(drag.Move(true, false, true, 30, 30));
    // A fresh press on an image arms the drag again after the press that missed.
    drag.Press(true, 10, 10);
    EXPECT_TRUE(drag.Move(true, false, true, 30, 30));
    // Move returns true only on the call that starts the drag, not on the moves after it.
    EXPECT_FALSE(drag.Move(true, false, true, 60, 60)); // starts once
    drag.Move(false, true, true, 60, 60);                // no button: over
    EXPECT_FALSE(drag.Dragging());
}

TEST(ImageMoveIndex, OwnPlaceMovesNothing)
{
    struct Case { int from; int insert; std::optional<int> to; };
    // insert names the gap before image insert. When that gap lies past from, taking the image out
    // first shifts it down by one, so 0 before 3 lands at 2, while 3 before 1 lands at 1. Gaps
    // from and from + 1 both touch the image, so they give no move, and so does -1.
    const Case cases[] = {
        {0, 3, 2}, {3, 1, 1}, {2, 2, std::nullopt}, {2, 3, std::nullopt},
        {2, -1, std::nullopt}, {0, 5, 4}, {4, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovedImageIndex(c.from, c.insert), c.to) << c.from << " before " << c.insert;
}

TEST(ImageMoveSpriteImage, RotatesTheList)
{
    struct Case { int from; int insert; std::vector<int> order; };
    const Case cases[] = {
        {0, 3, {1, 2, 0, 3, 4}}, // image 0 into the right half of image 2
        {3, 1, {0, 3, 1, 2, 4}}, // image 3 into the left half of image 1
        {1, 5, {0, 2, 3, 4, 1}}, // after the last
        {4, 0, {4, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        media::Sprite sprite = SpriteOfWidths(5);
        // The handle is kept so the check can find the very same image at its new index plus one,
        // since SpriteImages counts from 1.
        const auto image = sprite.SpriteImages(c.from + 1);
        ASSERT_TRUE(MoveSpriteImage(sprite, c.from, *MovedImageIndex(c.from, c.insert)));
        EXPECT_EQ(Order(sprite), c.order) << c.from << " before " << c.insert;
        EXPECT_EQ(sprite.SpriteImages(*MovedImageIndex(c.from, c.insert) + 1), image);
    }
}

TEST(ImageMoveSpriteImage, WorksOnAFullSprite)
{
    media::Sprite sprite;
    sprite.SetSpriteType(media::kSpriteTypeCreatures1);
    // 32767 is also the count the clipboard decoder refuses to pass. Moving the last image to the
    // front must keep the count and put that image at index 1.
    const int full = 32767;
    for (int i = 0; i < full; ++i)
        ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(std::vector<uint8_t>(1), 1, 1)));
    const auto last = sprite.SpriteImages(full);
    ASSERT_TRUE(MoveSpriteImage(sprite, full - 1, 0));
    EXPECT_EQ(sprite.NumberOfSpritesInFile(), full);
    EXPECT_EQ(sprite.SpriteImages(1), last);
}
