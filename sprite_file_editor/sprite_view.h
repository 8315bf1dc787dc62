#pragma once

#include "frambly_settings.h"
#include "grid_geometry.h"
#include "image_move.h"
#include "image_selection.h"
#include "sprite_document.h"
#include "thumbnail_cache.h"

#include <QWidget>

#include <optional>

class QFontMetrics;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QWheelEvent;

namespace frambly {

class SpritePicture;

// The picture area of the main window: the drawing surface with its two scroll
// bars, showing the document as the thumbnail grid or one image at 1:1 (the
// zoom view). It owns the focus and selection of the images, moves images that
// are dragged inside the grid and deletes the selected ones.
class SpriteView : public QWidget {
    Q_OBJECT

public:
    SpriteView(SpriteDocument& document, const FramblySettings& settings, QWidget* parent);
    ~SpriteView() override;

    SpritePicture* Picture() const { return picSprite_; }
    QScrollBar* VerticalScrollBar() const { return vscPicture_; }
    QScrollBar* HorizontalScrollBar() const { return hscPicture_; }

    ImageSelection& Selection() { return selection_; }
    const ImageSelection& Selection() const { return selection_; }
    bool ThumbnailMode() const { return thumbnailMode_; }
    // 1-based number of the zoomed image, 0 in the grid.
    int ZoomedImage() const { return zoomedImage_; }
    int CaptionHeight() const { return captionHeight_; }
    GridGeometry Geometry() const;
    // The place before which a moved or dropped image goes; -1 without a marker.
    int InsertPosition() const { return insertPosition_; }
    bool Dragging() const { return drag_.Dragging(); }

    // Back to the grid with nothing focused or selected (after New and Open).
    void ResetView();
    // Redraws the view that is shown, in line with the document and the settings.
    void ShowCurrentView();
    void ShowThumbnails();
    void DrawThumbnails();
    void ScrollToFocusedImage();
    void ShowZoomedImage(int n);
    void DrawZoomedImage(int n);
    // Zoom to the focused image, or back to the grid.
    void ViewCommand();
    void DeleteImages();
    void SelectImage(int index, int shift);
    // Images were converted or edited in place: their thumbnails are made again.
    void InvalidateThumbnails() { thumbnails_.Clear(); }

    // The insert marker for data dragged over the picture from outside; a
    // point outside the picture hides it.
    void ShowInsertMarkerAt(QPoint position);
    void HideInsertMarker();

signals:
    // Images were moved or deleted.
    void documentChanged();
    void statusTextChanged(const QString& text);
    // The View command's new caption.
    void zoomCaptionChanged(const QString& caption);
    // SelectImage focused an image (the animation panel may take it as a step).
    void imageChosen(int index);
    // ResetView ran (the animation panel empties its steps).
    void viewReset();
    void copyRequested();
    void cutRequested();
    void pasteRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ImageCount() const;
    int ScrollValue() const;
    void LayoutContents();
    void SetVerticalRange(int maximum);
    void SetScrollValue(QScrollBar* bar, int value);
    void Redraw();
    void DrawThumbnail(QPainter& painter, const GridGeometry& grid, int index, int column, int row);
    void DrawInsertMarker(int column, int row);
    void ClearZoomSurface();
    void MoveFocus(int index, int shift);
    void RemoveImage(int index);

    void picSprite_MouseDown(QMouseEvent* event);
    void picSprite_MouseMove(QMouseEvent* event);
    void picSprite_MouseUp(QMouseEvent* event);
    void picSprite_DblClick(QMouseEvent* event);
    void picSprite_KeyDown(QKeyEvent* event);
    void picSprite_Wheel(QWheelEvent* event, bool sideways = false);
    void DragOver(QPoint position);
    void DragDrop();
    void ShowZoomStatus(QPoint position);
    void RefreshPointerStatus();

    SpriteDocument& document_;
    const FramblySettings& settings_;
    SpritePicture* picSprite_ = nullptr;
    QScrollBar* vscPicture_ = nullptr;
    QScrollBar* hscPicture_ = nullptr;

    bool thumbnailMode_ = true;
    int zoomedImage_ = 0;
    int captionHeight_ = 0;
    ImageSelection selection_;
    ImageMoveDrag drag_;
    int insertPosition_ = -1;
    int markerColumn_ = 0;
    int markerRow_ = 0;
    QPoint wheelTurn_; // eighths of a degree not yet scrolled (fine-grained wheels and touchpads)
    std::optional<QPoint> pointer_; // over the picture, where it last moved
    bool showsPointerPosition_ = false; // the status line holds a zoom-view position
    ThumbnailCache thumbnails_;
};

// A cell's caption as it fits a width: whole, else cut short with an
// ellipsis, else nothing, so that a cut caption never reads as another number.
QString CaptionThatFits(const QString& text, const QFontMetrics& metrics, int width);

// The shift state of a key or pointer event as the platform's bit set.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

} // namespace frambly
