/*
 * Computes the pixel arithmetic of a thumbnail grid with a fixed number of columns. The
 * constructor fixes the cell size and the column count from the thumbnail size, spacing, caption
 * height and picture width. The methods then only divide and multiply, taking the scroll value and
 * the image count on each call, to find the image under a point, the place where a dragged image
 * would go, the size of a page and the scroll value that shows a given row.
 */
#include "grid_geometry.h"

#include <algorithm>
#include <cmath>

namespace frambly {

namespace {

// The largest whole number not above a / b, for b > 0.
int FloorDivide(int a, int b)
{
    // For example, FloorDivide(-1, 40) is -1, where -1 / 40 in C++ gives 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int RoundHalfEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode goes to even
}

DrawnSize ThumbnailDrawnSize(int imageWidth, int imageHeight, int boxSize)
{
    if (imageWidth <= boxSize && imageHeight <= boxSize)
        return {imageWidth, imageHeight};
    // A side shrunk below one pixel keeps one, so that the image still shows.
    const auto shrunk = [boxSize](int side, int longest) {
        // The product is taken in 64 bits so that it cannot overflow; for instance, a 300x100
        // image in a 64-pixel box is drawn at 64x21.
        return std::max(1, int(int64_t(boxSize) * side / longest));
    };
    if (imageWidth > imageHeight)
        return {boxSize, shrunk(imageHeight, imageWidth)};
    if (imageWidth < imageHeight)
        return {shrunk(imageWidth, imageHeight), boxSize};
    return {boxSize, boxSize};
}

// For example, size 64, spacing 4 and caption height 13 give cells of 72 by 102 pixels, and a
// picture 300 wide holds 4 columns.
GridGeometry::GridGeometry(int thumbnailSize, int thumbnailSpacing, int captionHeight, int pictureWidth)
    : cellWidth_(std::max(1, thumbnailSize + 2 * thumbnailSpacing)),
      cellHeight_(std::max(1, 2 * captionHeight + thumbnailSize + 2 * thumbnailSpacing + 4)),
      columns_(std::max(1, pictureWidth / cellWidth_))
{
}

int GridGeometry::IndexAt(int x, int y, int scrollValue, int count) const
{
    if (x < 0 || y + scrollValue < 0)
        return -1;
    const int column = x / cellWidth_;
    const int row = (y + scrollValue) / cellHeight_;
    if (column >= columns_)
        return -1;
    const int64_t index = column + int64_t(columns_) * row;
    return index < count ? int(index) : -1;
}

InsertTarget GridGeometry::InsertTargetAt(int x, int y, int scrollValue, int count) const
{
    const int column = FloorDivide(x, cellWidth_);
    const int row = FloorDivide(y + scrollValue, cellHeight_);
    const int64_t index = int64_t(columns_) * row + column;
    // A point past the last image puts the marker after it: with 10 images in 4 columns, position
    // 10, column 2, row 2.
    if (index >= count)
        return {count, (count - 1) % columns_ + 1, (count - 1) / columns_};
    if (column < columns_) {
        // Comparing doubled values tests whether x lies in the right half of the cell, without
        // rounding an odd cell width.
        const bool rightHalf = 2 * x >= 2 * column * cellWidth_ + cellWidth_;
        return rightHalf ? InsertTarget{int(index) + 1, column + 1, row} : InsertTarget{int(index), column, row};
    }
    return {columns_ * row + columns_, columns_, row};
}

int GridGeometry::PageSize(int pictureHeight) const
{
    return columns_ * std::max(1, pictureHeight / cellHeight_);
}

int GridGeometry::ScrollValueShowing(int index, int scrollValue, int pictureHeight, int minimum, int maximum) const
{
    const int top = RowOf(index) * cellHeight_;
    if (top < scrollValue)
        return std::max(top, minimum);
    if (pictureHeight + scrollValue >= top + cellHeight_)
        return scrollValue;
    return std::min(top + cellHeight_ - pictureHeight, maximum);
}

} // namespace frambly
