/*
 * Tests ImageSelection and FocusAfterKey. ImageSelection keeps one selected flag per image, a
 * focused index and an anchor, and changes them on clicks made with different modifier states and
 * on resizes, removals and moves. FocusAfterKey computes where a navigation key sends the focus in
 * a grid of a given column count and page size. Reset sets the image count and clears everything,
 * so each test starts from WithImages.
 */
#include "sprite_file_editor/image_selection.h"

#include <gtest/gtest.h>

using namespace frambly;

namespace {

std::vector<int> Selected(const ImageSelection& selection) { return selection.SelectedIndices(); }

ImageSelection WithImages(int count)
{
    ImageSelection selection;
    selection.Reset(count);
    return selection;
}

} // namespace

TEST(ImageSelection, ClicksWithShiftStates)
{
    ImageSelection s = WithImages(8);
    s.Select(2, kShiftNone);
    EXPECT_EQ(Selected(s), (std::vector<int>{2}));
    // Shift selects from the anchor to the clicked image and keeps the anchor. So 2 then 5 gives
    // 2..5, and a later Shift click on 0 replaces that range with 0..2.
    s.Select(5, kShiftShift);
    EXPECT_EQ(Selected(s), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(s.Anchor(), 2);
    s.Select(0, kShiftShift);
    EXPECT_EQ(Selected(s), (std::vector<int>{0, 1, 2}));
    // Ctrl toggles a single flag and moves the anchor to it. A second Ctrl click on 4 clears that
    // flag again.
    s.Select(4, kShiftCtrl);
    EXPECT_EQ(Selected(s), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(s.Anchor(), 4);
    s.Select(4, kShiftCtrl);
    EXPECT_EQ(Selected(s), (std::vector<int>{0, 1, 2}));
    // With Shift and Ctrl together, and with Alt alone, only the focus moves. The flags and the
    // anchor (4) stay as they were.
    s.Select(7, kShiftShift | kShiftCtrl);
    EXPECT_EQ(Selected(s), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.Focused(), 7);
    s.Select(6, kShiftAlt);
    EXPECT_EQ(s.Focused(), 6);
    EXPECT_EQ(s.Anchor(), 4);
}

TEST(ImageSelection, AnchorStaysInsideTheImages)
{
    ImageSelection s = WithImages(8);
    s.Select(7, kShiftNone);
    // Shrinking to three images pulls both the anchor and the focus from 7 to 2, the new last
    // index. A later Shift click then ranges over real images only.
    s.Resize(3, false);
    EXPECT_EQ(s.Anchor(), 2);
    EXPECT_EQ(s.Focused(), 2);
    s.Select(0, kShiftShift);
    EXPECT_EQ(Selected(s), (std::vector<int>{0, 1, 2}));

    // After Reset there is no focus (-1), the anchor is back at 0 and no flag is set.
    s.Reset(5);
    EXPECT_EQ(s.Focused(), -1);
    EXPECT_EQ(s.Anchor(), 0);
    EXPECT_EQ(s.CountSelected(), 0);
}

TEST(ImageSelection, RemovingFlagsMovesTheOnesBehindDown)
{
    ImageSelection s = WithImages(5);
    s.Select(1, kShiftNone);
    s.Select(3, kShiftCtrl);
    // Removing index 1 drops its flag, and the flag at 3 slides down to 2.
    s.Remove(1);
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(Selected(s), (std::vector<int>{2}));
    for (int i = 0; i < 4; ++i)
        s.Remove(0);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Focused(), -1);
    EXPECT_EQ(s.FirstSelected(), -1);
}

TEST(ImageSelection, AMoveCarriesOnlyTheMovedFlag)
{
    ImageSelection s = WithImages(5);
    s.Select(4, kShiftNone);
    s.Select(0, kShiftCtrl);
    // Image 0 moves to 2, so images 1 and 2 shift down to 0 and 1; neither was flagged. The moved
    // flag lands on 2, the flag on 4 is untouched, and the focus, left on 0 by the Ctrl click,
    // follows the image to 2.
    s.ApplyMove(0, 2);
    EXPECT_EQ(Selected(s), (std::vector<int>{2, 4}));
    EXPECT_EQ(s.Focused(), 2);
}

TEST(ImageSelectionFocusAfterKey, EachKeyAtTheEdges)
{
    using K = NavigationKey;
    struct Case { K key; int focused; int count; std::optional<int> expected; };
    // 4 columns, a page of 8 images.
    const Case cases[] = {
        {K::Home, 5, 10, 0},       {K::End, 5, 10, 9},
        {K::PageDown, 0, 20, 8},   {K::PageDown, 0, 8, 7},   {K::PageDown, 0, 9, 8},
        {K::PageUp, 9, 20, 1},     {K::PageUp, 8, 20, 0},    {K::PageUp, 3, 20, 0},
        {K::Left, 0, 10, std::nullopt}, {K::Left, 3, 10, 2},
        {K::Right, 9, 10, std::nullopt}, {K::Right, 3, 10, 4},
        {K::Up, 3, 10, 0},         {K::Up, 6, 10, 2},
        {K::Down, 6, 10, 9},       {K::Down, 2, 10, 6},
    };
    // With 4 columns and a page of 8, a move past either end clamps to the first or last image.
    // For example, PageDown from 0 of 8 gives 7, Down from 6 of 10 gives 9, and Up from 3 gives 0.
    // Left at 0 and Right at the last image give no new focus at all.
    for (const Case& c : cases)
        EXPECT_EQ(FocusAfterKey(c.key, c.focused, c.count, 4, 8), c.expected)
            << int(c.key) << " from " << c.focused << " of " << c.count;
}

TEST(ImageSelectionFocusAfterKey, NothingOnAnEmptyGrid)
{
    // Focus -1 and count 0 stand for an empty grid, where every key gives no focus.
    for (const NavigationKey key : {NavigationKey::Home, NavigationKey::End, NavigationKey::PageUp,
                                    NavigationKey::PageDown, NavigationKey::Left, NavigationKey::Right,
                                    NavigationKey::Up, NavigationKey::Down})
        EXPECT_EQ(FocusAfterKey(key, -1, 0, 4, 8), std::nullopt) << int(key);
}
