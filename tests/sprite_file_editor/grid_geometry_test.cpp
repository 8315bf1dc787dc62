#include "sprite_file_editor/grid_geometry.h"

#include <gtest/gtest.h>

using namespace frambly;

TEST(GridGeometry, CellSizeFollowsThumbnailSizeSpacingAndCaptions)
{
    const GridGeometry grid(64, 8, 13, 400);
    EXPECT_EQ(grid.CellWidth(), 80);
    EXPECT_EQ(grid.CellHeight(), 2 * 13 + 84);
    EXPECT_EQ(grid.Columns(), 5);
}

TEST(GridGeometry, ColumnsForAWidthAreAtLeastOne)
{
    struct Case { int pictureWidth; int columns; };
    for (const Case c : {Case{0, 1}, Case{79, 1}, Case{80, 1}, Case{159, 1}, Case{160, 2}, Case{241, 3}})
        EXPECT_EQ(GridGeometry(64, 8, 10, c.pictureWidth).Columns(), c.columns) << c.pictureWidth;
}

TEST(GridGeometry, RowsAndCellsOfImages)
{
    const GridGeometry grid(64, 8, 10, 240); // 3 columns, cells 80 x 104
    EXPECT_EQ(grid.Rows(10), 4);
    EXPECT_EQ(grid.Rows(9), 3);
    EXPECT_EQ(grid.Rows(0), 0);
    EXPECT_EQ(grid.TotalHeight(10), 4 * 104);
    EXPECT_EQ(grid.ColumnOf(7), 1);
    EXPECT_EQ(grid.RowOf(7), 2);
    EXPECT_EQ(grid.CellLeft(7), 80);
    EXPECT_EQ(grid.CellTop(7, 50), 2 * 104 - 50);
}

TEST(GridGeometry, IndexAtAPress)
{
    const GridGeometry grid(64, 8, 10, 250); // 3 columns; 10 px right of the last whole one
    struct Case { int x; int y; int scroll; int expected; };
    const Case cases[] = {
        {0, 0, 0, 0},      {79, 103, 0, 0}, {80, 0, 0, 1},    {239, 0, 0, 2},
        {245, 0, 0, -1},   // right of the last whole column
        {0, 104, 0, 3},    {0, 0, 104, 3},  // scrolled one row
        {80, 208, 0, 7},   {160, 208, 0, -1}, // after the last of 8 images
        {0, 312, 0, -1},   // below the last row
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.IndexAt(c.x, c.y, c.scroll, 8), c.expected) << c.x << "," << c.y << "," << c.scroll;
}

TEST(GridGeometry, InsertTargetOfADragOver)
{
    const GridGeometry grid(64, 8, 10, 250); // 3 columns of 80, cells 104 high
    struct Case { int x; int y; int count; InsertTarget expected; };
    const Case cases[] = {
        {10, 10, 5, {0, 0, 0}},    // left half of image 0
        {39, 10, 5, {0, 0, 0}},
        {40, 10, 5, {1, 1, 0}},    // the half itself is in the right half
        {200, 10, 5, {3, 3, 0}},   // right half of image 2
        {245, 10, 5, {3, 3, 0}},   // right of a full row's last cell
        {10, 320, 7, {7, 1, 2}},   // below the last row of 7: after the last
        {100, 120, 4, {4, 1, 1}},  // after the last image in its row
        {200, 120, 7, {6, 3, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.InsertTargetAt(c.x, c.y, 0, c.count), c.expected) << c.x << "," << c.y;
}

TEST(GridGeometry, PageIsTheWholeRowsThatFit)
{
    const GridGeometry grid(64, 8, 10, 320); // 4 columns
    EXPECT_EQ(grid.PageSize(2 * 104 + 50), 8);
    EXPECT_EQ(grid.PageSize(50), 4);
    EXPECT_EQ(grid.VisibleRows(2 * 104 + 50), 3);
    EXPECT_EQ(grid.FirstVisibleRow(105), 1);
}

TEST(GridGeometry, ScrollValueShowsTheFocusedRowWhole)
{
    const GridGeometry grid(64, 8, 10, 80); // one column, cells 104 high
    struct Case { int index; int scroll; int expected; };
    const Case cases[] = {
        {0, 0, 0},      // visible already
        {1, 0, 0},      // 208 fits a 250 high picture
        {2, 0, 62},     // row 2 ends at 312: scroll by the overhang
        {9, 0, 500},    // capped at the maximum
        {0, 200, 0},    // above: to the row's top
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.ScrollValueShowing(c.index, c.scroll, 250, 0, 500), c.expected) << c.index;
}

TEST(GridGeometryThumbnailSize, ShrinksKeepingProportionsAndNeverEnlarges)
{
    struct Case { int w; int h; DrawnSize expected; };
    const Case cases[] = {
        {100, 50, {64, 32}}, {50, 100, {32, 64}}, {100, 33, {64, 21}},
        {128, 128, {64, 64}}, {64, 10, {64, 10}}, {1, 1, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailDrawnSize(c.w, c.h, 64), c.expected) << c.w << "x" << c.h;
}

TEST(GridGeometryThumbnailSize, AFarNarrowerOrShorterImageKeepsOnePixel)
{
    struct Case { int w; int h; DrawnSize expected; };
    const Case cases[] = {
        {3, 500, {1, 64}}, {500, 3, {64, 1}}, {1, 32767, {1, 64}}, {32767, 1, {64, 1}}, {127, 64, {64, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailDrawnSize(c.w, c.h, 64), c.expected) << c.w << "x" << c.h;
}

TEST(GridGeometryThumbnailPosition, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
}
