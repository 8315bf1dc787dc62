#pragma once

#include <cstdint>

namespace frambly {

// Nearest whole number, a half going to the even neighbour.
int RoundHalfEven(double value);

// The size a thumbnail is drawn at: shrunk, keeping its proportions, into a
// square box of side boxSize; never enlarged, and never shrunk below one pixel.
struct DrawnSize {
    int width = 0;
    int height = 0;
    bool operator==(const DrawnSize&) const = default;
};
DrawnSize ThumbnailDrawnSize(int imageWidth, int imageHeight, int boxSize);

// Where the insert marker of a move or a drop stands: the place before which
// the image goes (the count means after the last), and the cell at whose left
// edge the marker is drawn.
struct InsertTarget {
    int position = -1;
    int column = 0;
    int row = 0;
    bool operator==(const InsertTarget&) const = default;
};

// The arithmetic of the thumbnail grid, in picture pixels. Grid coordinates
// count from the top of the first row; the scroll value is the grid's
// coordinate shown at the picture's top edge.
class GridGeometry {
public:
    GridGeometry(int thumbnailSize, int thumbnailSpacing, int captionHeight, int pictureWidth);

    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    // At least one, also for a picture narrower than a cell.
    int Columns() const { return columns_; }

    int ColumnOf(int index) const { return index % columns_; }
    int RowOf(int index) const { return index / columns_; }
    int Rows(int count) const { return count / columns_ + (count % columns_ != 0 ? 1 : 0); }
    int TotalHeight(int count) const { return Rows(count) * cellHeight_; }
    int CellLeft(int index) const { return ColumnOf(index) * cellWidth_; }
    int CellTop(int index, int scrollValue) const { return RowOf(index) * cellHeight_ - scrollValue; }

    // The image under a point of the picture, or -1 right of the last whole
    // column, above the grid or below or after the last image.
    int IndexAt(int x, int y, int scrollValue, int count) const;
    // Where an image dragged over a point of the picture would go.
    InsertTarget InsertTargetAt(int x, int y, int scrollValue, int count) const;

    // The first row to draw and how many rows after it can be seen.
    int FirstVisibleRow(int scrollValue) const { return scrollValue / cellHeight_; }
    int VisibleRows(int pictureHeight) const { return pictureHeight / cellHeight_ + 1; }
    // The images in the whole rows that fit the picture (at least one row's worth).
    int PageSize(int pictureHeight) const;

    // The scroll value that shows the row of an image whole, moving as little
    // as it can, within minimum to maximum.
    int ScrollValueShowing(int index, int scrollValue, int pictureHeight, int minimum, int maximum) const;

private:
    int cellWidth_;
    int cellHeight_;
    int columns_;
};

} // namespace frambly
