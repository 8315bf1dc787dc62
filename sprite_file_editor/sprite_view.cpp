/*
 * Shows the document's sprite either as a scrolling grid of thumbnails with a selection, or as one
 * image at full size with two scroll bars, and turns pointer, key and wheel input into selection
 * changes, drag reordering, deletion and view switches. Everything is drawn into the picture's
 * kept surface, then shown by one repaint; the bars' values decide which rows or which part of the
 * image are drawn. Sprite image numbers start at 1, grid and selection indexes at 0. Document
 * changes go out as documentChanged; copy, cut and paste go out as requests.
 */
#include "sprite_view.h"

#include "core/ui_common/detach_from_children.h"
#include "drag_cursors.h"
#include "sprite_picture.h"
#include "utility/corvisk_binding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace frambly {

namespace {

// The status text shown whenever the pointer is over no image pixel.
const QString kReady = QStringLiteral("Ready...");

// The turn of one wheel notch in eighths of a degree.
constexpr int kWheelNotch = 120;

// The text whose height is one caption line of the grid.
const QString kCaptionSample = QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

bool HasAllPixels(const media::Bitmap& image)
{
    // The product is taken in 64 bits so large sides cannot overflow; a zero side gives 0, which
    // counts as not drawable.
    const int64_t needed = int64_t(image.Width()) * image.Height() * image.BytesPerPixel();
    return needed > 0 && int64_t(image.PixelBytes().size()) >= needed;
}

// Gives a scroll bar the range from 0 to maximum, greyed when there is nothing
// to scroll, without signals; true when that moved its value.
bool SetBarRange(QScrollBar* bar, int maximum)
{
    // Blocking keeps a value clamped by the new maximum from firing valueChanged and so Redraw;
    // LayoutContents uses the returned flag to redraw by itself.
    const QSignalBlocker blocker(bar);
    const int before = bar->value();
    bar->setMaximum(maximum);
    bar->setEnabled(maximum > 0);
    return bar->value() != before;
}

// Fits a scroll bar of the zoom view to the part of the image that overhangs
// the picture; true when that moved its value.
bool FitZoomBar(QScrollBar* bar, int visible, int extent)
{
    return SetBarRange(bar, std::max(0, extent - visible));
}

QPoint RoundedPosition(const QMouseEvent* event)
{
    const QPointF position = event->position();
    // Event positions are fractional; rounding gives the whole pixel that the grid hit tests and
    // the status coordinates use.
    return {RoundHalfEven(position.x()), RoundHalfEven(position.y())};
}

} // namespace

int ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    // The flags combine, so Shift+Ctrl gives kShiftShift | kShiftCtrl, which differs from
    // kShiftCtrl; code checking for Ctrl alone compares with kShiftCtrl exactly.
    int shift = kShiftNone;
    if (modifiers & Qt::ShiftModifier)
        shift |= kShiftShift;
    if (modifiers & Qt::ControlModifier)
        shift |= kShiftCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= kShiftAlt;
    return shift;
}

QString CaptionThatFits(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Too wide a text is cut at the right; when nothing but the ellipsis would remain, or the cut
    // text has no ellipsis, no caption is drawn at all.
    const QString shortened = metrics.elidedText(text, Qt::ElideRight, width);
    const bool keepsSomething = shortened.size() > 1 && shortened.endsWith(QChar(0x2026));
    return keepsSomething ? shortened : QString();
}

SpriteView::SpriteView(SpriteDocument& document, const FramblySettings& settings, QWidget* parent)
    : QWidget(parent), document_(document), settings_(settings)
{
    setObjectName(QStringLiteral("picContainer"));
    picSprite_ = new SpritePicture(this);
    vscPicture_ = new QScrollBar(Qt::Vertical, this);
    vscPicture_->setObjectName(QStringLiteral("vscPicture"));
    hscPicture_ = new QScrollBar(Qt::Horizontal, this);
    hscPicture_->setObjectName(QStringLiteral("hscPicture"));
    // Both bars start greyed and the horizontal one hidden, as the view opens on the grid, which
    // scrolls only vertically; NoFocus keeps keys going to the picture.
    vscPicture_->setEnabled(false);
    hscPicture_->setEnabled(false);
    hscPicture_->hide();
    vscPicture_->setFocusPolicy(Qt::NoFocus);
    hscPicture_->setFocusPolicy(Qt::NoFocus);
    // The caption line height is measured once here from the picture's font and is used for every
    // cell's layout.
    captionHeight_ = picSprite_->fontMetrics().boundingRect(kCaptionSample).height();

    // Moving either bar redraws at its new value; code that sets a value without wanting a redraw
    // blocks these signals, as SetScrollValue and SetBarRange do.
    connect(vscPicture_, &QScrollBar::valueChanged, this, &SpriteView::Redraw);
    connect(hscPicture_, &QScrollBar::valueChanged, this, &SpriteView::Redraw);
    connect(picSprite_, &SpritePicture::pressed, this, &SpriteView::picSprite_MouseDown);
    connect(picSprite_, &SpritePicture::moved, this, &SpriteView::picSprite_MouseMove);
    connect(picSprite_, &SpritePicture::released, this, &SpriteView::picSprite_MouseUp);
    connect(picSprite_, &SpritePicture::doubleClicked, this, &SpriteView::picSprite_DblClick);
    connect(picSprite_, &SpritePicture::keyPressed, this, &SpriteView::picSprite_KeyDown);
    connect(picSprite_, &SpritePicture::resized, this, &SpriteView::Redraw);
    connect(picSprite_, &SpritePicture::wheelTurned, this, [this](QWheelEvent* event) { picSprite_Wheel(event); });
    // Forgetting the pointer when it leaves keeps RefreshPointerStatus from reporting a position
    // under a pointer that is gone.
    connect(picSprite_, &SpritePicture::left, this, [this] { pointer_.reset(); });
    // Both bars are watched only for wheel events, handled in eventFilter.
    vscPicture_->installEventFilter(this);
    hscPicture_->installEventFilter(this);
}

// The wheel over a scroll bar scrolls as it does over the picture.
bool SpriteView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == vscPicture_ || watched == hscPicture_)) {
        picSprite_Wheel(static_cast<QWheelEvent*>(event), watched == hscPicture_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

SpriteView::~SpriteView()
{
    ui_common::DetachFromChildren(*this);
}

int SpriteView::ImageCount() const
{
    return document_.CurrentSprite.NumberOfSpritesInFile();
}

int SpriteView::ScrollValue() const
{
    return vscPicture_->value();
}

GridGeometry SpriteView::Geometry() const
{
    // Built afresh on each call from the settings and the picture's current width, so the columns
    // follow every resize.
    return GridGeometry(settings_.ThumbnailSize, settings_.ThumbnailSpacing, captionHeight_, picSprite_->width());
}

void SpriteView::resizeEvent(QResizeEvent*)
{
    LayoutContents();
}

// The surface fills the area left of the vertical scroll bar, and above the
// horizontal one while that is shown: only for a zoomed image wider than the
// surface. The bars' ranges follow the zoomed image or the grid's height.
void SpriteView::LayoutContents()
{
    const int barWidth = vscPicture_->sizeHint().width();
    const int barHeight = hscPicture_->sizeHint().height();
    const int innerWidth = std::max(1, width() - barWidth);
    // In the grid, or when the zoomed number has no image, image is null and the horizontal bar
    // stays hidden.
    const auto image = thumbnailMode_ ? nullptr : document_.CurrentSprite.SpriteImages(zoomedImage_);
    const bool wide = image && image->Width() > innerWidth;
    const int innerHeight = std::max(1, height() - (wide ? barHeight : 0));
    // The zoom view's bars are fitted before the surface takes its size, as
    // resizing the surface draws the image at the bars' values.
    bool scrolled = false;
    if (image) {
        const bool down = FitZoomBar(vscPicture_, innerHeight, image->Height());
        const bool across = FitZoomBar(hscPicture_, innerWidth, image->Width());
        scrolled = down || across;
    }
    const QSize surfaceBefore = picSprite_->size();
    vscPicture_->setGeometry(innerWidth, 0, barWidth, innerHeight);
    hscPicture_->setGeometry(0, innerHeight, innerWidth, barHeight);
    hscPicture_->setVisible(wide);
    picSprite_->setGeometry(0, 0, innerWidth, innerHeight);

    if (!thumbnailMode_) {
        // When the surface size changed, its resize already emitted resized and redrew; this draw
        // only covers a bar value moved while the size stayed the same.
        if (scrolled && picSprite_->size() == surfaceBefore)
            DrawZoomedImage(zoomedImage_);
        return;
    }
    const int total = Geometry().TotalHeight(ImageCount());
    // The bar's maximum is the grid height beyond the visible part: a total of 1000 in a surface
    // 450 high gives 550; a grid that fits greys the bar.
    if (ImageCount() > 0 && total > innerHeight)
        SetVerticalRange(total - innerHeight);
    else
        SetVerticalRange(0);
}

void SpriteView::SetVerticalRange(int maximum)
{
    SetBarRange(vscPicture_, maximum);
}

void SpriteView::SetScrollValue(QScrollBar* bar, int value)
{
    const QSignalBlocker blocker(bar);
    bar->setValue(value);
}

void SpriteView::Redraw()
{
    // In the grid, layout runs first since the image count or cell size may have changed the
    // range, and the draw then uses the clamped value.
    if (thumbnailMode_) {
        LayoutContents();
        DrawThumbnails();
    } else {
        DrawZoomedImage(zoomedImage_);
    }
}

void SpriteView::ResetView()
{
    // Only the state is reset; nothing is drawn until the caller shows a view.
    zoomedImage_ = 0;
    thumbnailMode_ = true;
    selection_.Reset(ImageCount());
    drag_.Finish();
    thumbnails_.Prune();
    RefreshPointerStatus();
    emit viewReset();
}

void SpriteView::ShowCurrentView()
{
    if (thumbnailMode_) {
        ShowThumbnails();
        ScrollToFocusedImage();
    } else {
        ShowZoomedImage(zoomedImage_);
    }
}

void SpriteView::ShowThumbnails()
{
    const GridGeometry grid = Geometry();
    zoomedImage_ = 0;
    // Steps of one cell height make an arrow click or page click scroll by one row.
    vscPicture_->setSingleStep(grid.CellHeight());
    vscPicture_->setPageStep(grid.CellHeight());
    // Values are reset with signals blocked, so nothing is drawn until the layout below has set
    // the range.
    SetScrollValue(vscPicture_, 0);
    SetScrollValue(hscPicture_, 0);
    hscPicture_->setEnabled(false);
    selection_.Resize(ImageCount(), false);
    // The first image takes the focus when none has it, so keys and Enter have a place to start.
    if (ImageCount() > 0 && selection_.Focused() < 0)
        selection_.Select(0, kShiftNone);
    thumbnailMode_ = true;
    LayoutContents();
    DrawThumbnails();
    RefreshPointerStatus();
}

void SpriteView::DrawThumbnails()
{
    // The full redraw erases any XOR insert marker, so its position is forgotten first; otherwise
    // HideInsertMarker would draw it back.
    insertPosition_ = -1;
    QImage& surface = picSprite_->Surface();
    surface.fill(Qt::black);
    const int count = ImageCount();
    if (count == 0) {
        // An empty sprite leaves a black surface, an empty selection and a greyed bar.
        selection_.Reset(0);
        SetVerticalRange(0);
        picSprite_->ShowSurface();
        return;
    }
    const GridGeometry grid = Geometry();
    // Only the rows that show at the current scroll value are painted, so the cost follows the
    // window size, not the image count.
    const int firstRow = grid.FirstVisibleRow(ScrollValue());
    const int lastRow = firstRow + grid.VisibleRows(picSprite_->height());
    QPainter painter(&surface);
    painter.setFont(picSprite_->font());
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < grid.Columns(); ++column) {
            // The index is taken in 64 bits so row times columns cannot overflow; the inner loop
            // stops at the last image of a partly filled row.
            const int64_t index = int64_t(row) * grid.Columns() + column;
            if (index >= count)
                break;
            DrawThumbnail(painter, grid, int(index), column, row);
        }
    painter.end();
    picSprite_->ShowSurface();
}

void SpriteView::DrawThumbnail(QPainter& painter, const GridGeometry& grid, int index, int column, int row)
{
    const auto image = document_.CurrentSprite.SpriteImages(index + 1);
    const int cellWidth = grid.CellWidth();
    const int cellHeight = grid.CellHeight();
    const int x = column * cellWidth;
    // y is measured from the scrolled top, so the first visible row may start above the surface
    // and be clipped.
    const int y = row * cellHeight - ScrollValue();
    const QRect cell(x, y, cellWidth, cellHeight);
    painter.fillRect(cell, selection_.IsSelected(index) ? palette().color(QPalette::Highlight) : QColor(Qt::black));

    // An image whose bytes fall short of its size shows only its captions.
    if (settings_.ThumbnailShowImages && HasAllPixels(*image)) {
        const DrawnSize drawn = ThumbnailDrawnSize(image->Width(), image->Height(), settings_.ThumbnailSize);
        const int left = RoundHalfEven((cellWidth - drawn.width) / 2.0 + x);
        // The picture is centred in the room left between the top and bottom caption lines: a cell
        // 100 high with captions of 12 and a drawn height of 40 gives top = y + 30.
        const int top = RoundHalfEven((cellHeight - 2 * captionHeight_ - drawn.height) / 2.0 + y + captionHeight_);
        if (drawn.width > 0 && drawn.height > 0)
            painter.drawImage(left, top,
                              thumbnails_.Thumbnail(image, document_.CurrentSprite.SpriteType(), drawn.width,
                                                    drawn.height));
    }
    if (settings_.ThumbnailShowCaptions) {
        const QRect text(x, y + 2, cellWidth - 1, cellHeight - 5);
        painter.setPen(Qt::white);
        // Without images the number moves to the middle of the cell; the size line stays at the
        // bottom.
        const int numberPlace = settings_.ThumbnailShowImages ? Qt::AlignTop : Qt::AlignVCenter;
        const QFontMetrics metrics = painter.fontMetrics();
        painter.drawText(text, Qt::AlignHCenter | numberPlace | Qt::TextSingleLine,
                         CaptionThatFits(QString::number(settings_.SpriteNumbering + index), metrics, text.width()));
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         CaptionThatFits(QStringLiteral("[%1x%2]").arg(image->Width()).arg(image->Height()),
                                         metrics, text.width()));
    }
    if (index == selection_.Focused()) {
        painter.save();
        // XOR with white inverts the pixels under the dotted frame, so it shows on both the
        // highlight and the black background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(x, y, cellWidth - 1, cellHeight - 1);
        painter.restore();
    }
}

void SpriteView::ScrollToFocusedImage()
{
    // A greyed bar means the whole grid fits, so there is nothing to scroll to.
    if (selection_.Focused() < 0 || !vscPicture_->isEnabled())
        return;
    const int value = Geometry().ScrollValueShowing(selection_.Focused(), ScrollValue(), picSprite_->height(),
                                                    vscPicture_->minimum(), vscPicture_->maximum());
    // This value is set with signals, so a change redraws through valueChanged.
    vscPicture_->setValue(value);
}

void SpriteView::ShowZoomedImage(int n)
{
    thumbnailMode_ = false;
    zoomedImage_ = n;
    // Both bars start at the image's top left with steps of 1 and pages of 10 pixels;
    // LayoutContents then sets their ranges and greys any with nothing to scroll.
    for (QScrollBar* bar : {vscPicture_, hscPicture_}) {
        SetScrollValue(bar, 0);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setEnabled(true);
    }
    LayoutContents();
    DrawZoomedImage(n);
}

void SpriteView::ClearZoomSurface()
{
    QImage& surface = picSprite_->Surface();
    surface.fill(Qt::white);
    QPainter painter(&surface);
    // A white field crossed by a black diagonal pattern marks where the surface lies beyond the
    // image.
    painter.fillRect(surface.rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
}

void SpriteView::DrawZoomedImage(int n)
{
    const auto image = document_.CurrentSprite.SpriteImages(n);
    // When n names no image the surface is left as it was and only the status is refreshed.
    if (image) {
        ClearZoomSurface();
        if (HasAllPixels(*image)) {
            QPainter painter(&picSprite_->Surface());
            // The image is drawn shifted by the bars' values, so the scrolled-off part falls
            // outside the surface.
            corvisk::DrawBitmapXY(&painter, -hscPicture_->value(), -vscPicture_->value(),
                                  document_.CurrentSprite.SpriteType(), image->Width(), image->Height(),
                                  image->PixelBytes().data());
        }
        picSprite_->ShowSurface();
    }
    RefreshPointerStatus();
}

void SpriteView::ViewCommand()
{
    // Enter and double-click toggle: from the grid the focused image is zoomed by its 1-based
    // number; without a focus, or from the zoom, the grid is shown.
    if (thumbnailMode_ && selection_.Focused() >= 0) {
        ShowZoomedImage(selection_.Focused() + 1);
        // The caption names what the next toggle will do.
        emit zoomCaptionChanged(QStringLiteral("Show thumbnails"));
    } else {
        ShowThumbnails();
        ScrollToFocusedImage();
        emit zoomCaptionChanged(QStringLiteral("Zoom to image"));
    }
}

void SpriteView::SelectImage(int index, int shift)
{
    selection_.Select(index, shift);
    ScrollToFocusedImage();
    DrawThumbnails();
    emit imageChosen(index);
}

void SpriteView::RemoveImage(int index)
{
    // The selection and the sprite drop the same entry, the sprite by its 1-based number, so the
    // two stay aligned.
    selection_.Remove(index);
    document_.CurrentSprite.DeleteSpriteImage(index + 1);
}

void SpriteView::DeleteImages()
{
    if (ImageCount() == 0)
        return;
    if (thumbnailMode_) {
        // FirstSelected is asked again after each removal, as the later images move down one
        // number; the loop ends when nothing is selected.
        for (int first = selection_.FirstSelected(); first >= 0; first = selection_.FirstSelected())
            RemoveImage(first);
        // A focus now past the end moves to the last image: focus 9 with 8 images left goes to 7.
        if (selection_.Focused() >= ImageCount() && ImageCount() > 0)
            SelectImage(ImageCount() - 1, kShiftNone);
        LayoutContents();
        DrawThumbnails();
    } else {
        RemoveImage(zoomedImage_ - 1);
        // Deleting the last image while zoomed shows the one before it; an empty sprite leaves 0,
        // handled just below.
        zoomedImage_ = std::min(zoomedImage_, ImageCount());
        if (selection_.Focused() >= ImageCount())
            selection_.Focus(ImageCount() - 1);
        if (zoomedImage_ == 0) {
            ClearZoomSurface();
            picSprite_->ShowSurface();
            RefreshPointerStatus();
        } else {
            LayoutContents();
            DrawZoomedImage(zoomedImage_);
        }
    }
    thumbnails_.Prune();
    emit documentChanged();
}

// Moves the focus for a navigation key: Ctrl alone keeps the selection.
void SpriteView::MoveFocus(int index, int shift)
{
    if (shift == kShiftCtrl) {
        selection_.Focus(index);
        ScrollToFocusedImage();
        DrawThumbnails();
    } else {
        SelectImage(index, shift);
    }
}

void SpriteView::picSprite_KeyDown(QKeyEvent* event)
{
    const int shift = ShiftStateOf(event->modifiers());
    // True only when Ctrl is the sole modifier, so Ctrl+Shift+C copies nothing.
    const bool ctrlAlone = shift == kShiftCtrl;
    const int count = ImageCount();
    const GridGeometry grid = Geometry();
    const auto navigate = [&](NavigationKey key) {
        if (!thumbnailMode_)
            return;
        const auto target = FocusAfterKey(key, selection_.Focused(), count, grid.Columns(),
                                          grid.PageSize(picSprite_->height()));
        // With no target the key leaves the focus, selection and scroll as they are.
        if (!target)
            return;
        if (key == NavigationKey::Home || key == NavigationKey::End) {
            // Home and End also jump the bar to its top or bottom with signals blocked; the draw
            // that follows paints the grid at that value.
            if (vscPicture_->isEnabled())
                SetScrollValue(vscPicture_, key == NavigationKey::Home ? vscPicture_->minimum()
                                                                        : vscPicture_->maximum());
            if (ctrlAlone) {
                selection_.Focus(*target);
                DrawThumbnails();
            } else {
                SelectImage(*target, shift);
            }
            return;
        }
        MoveFocus(*target, shift);
    };
    switch (event->key()) {
    case Qt::Key_A:
        // Ctrl+A selects everything only in the grid; in the zoom it does nothing.
        if (ctrlAlone && thumbnailMode_) {
            selection_.SelectAll();
            DrawThumbnails();
        }
        break;
    case Qt::Key_C:
        if (ctrlAlone)
            emit copyRequested();
        break;
    case Qt::Key_X:
        if (ctrlAlone)
            emit cutRequested();
        break;
    case Qt::Key_V:
        if (ctrlAlone)
            emit pasteRequested();
        break;
    case Qt::Key_Space:
        if (ctrlAlone && thumbnailMode_ && selection_.Focused() >= 0) {
            selection_.ToggleFocused();
            DrawThumbnails();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ViewCommand();
        break;
    case Qt::Key_Home: navigate(NavigationKey::Home); break;
    case Qt::Key_End: navigate(NavigationKey::End); break;
    case Qt::Key_PageUp: navigate(NavigationKey::PageUp); break;
    case Qt::Key_PageDown: navigate(NavigationKey::PageDown); break;
    case Qt::Key_Left: navigate(NavigationKey::Left); break;
    case Qt::Key_Right: navigate(NavigationKey::Right); break;
    case Qt::Key_Up: navigate(NavigationKey::Up); break;
    case Qt::Key_Down: navigate(NavigationKey::Down); break;
    case Qt::Key_Delete:
        // Delete with any modifier held does nothing.
        if (shift == kShiftNone)
            DeleteImages();
        break;
    default:
        break;
    }
}

// One notch of the wheel (120 eighths of a degree) scrolls the grid by one row
// and the zoomed image by a few lines of text; finer wheels add up to notches.
void SpriteView::picSprite_Wheel(QWheelEvent* event, bool sideways)
{
    event->accept();
    QPoint turn = event->angleDelta();
    if (sideways)
        turn = QPoint(turn.y() != 0 ? turn.y() : turn.x(), 0);
    // A turn in the other direction drops the leftover part of a notch, so reversing acts at once.
    if (turn.x() * wheelTurn_.x() < 0 || turn.y() * wheelTurn_.y() < 0)
        wheelTurn_ = QPoint();
    wheelTurn_ += turn;
    // Integer division keeps the remainder for later: 60 then 90 make 150, which gives one notch
    // and leaves 30.
    const QPoint notches(wheelTurn_.x() / kWheelNotch, wheelTurn_.y() / kWheelNotch);
    wheelTurn_ -= notches * kWheelNotch;
    // The grid scrolls a row per notch, the zoom the system's wheel lines times the font's line
    // spacing.
    const int step = thumbnailMode_ ? Geometry().CellHeight()
                                    : QApplication::wheelScrollLines() * fontMetrics().lineSpacing();
    const auto scroll = [step](QScrollBar* bar, int by) {
        if (by != 0 && bar->isEnabled())
            bar->setValue(bar->value() - by * step);
    };
    scroll(vscPicture_, notches.y());
    // The grid never scrolls sideways.
    if (!thumbnailMode_)
        scroll(hscPicture_, notches.x());
}

void SpriteView::picSprite_MouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!thumbnailMode_) {
        // In the zoom a press records no image and no position, as there is nothing to reorder
        // there.
        drag_.Press(false, -1, -1);
        return;
    }
    const QPoint at = RoundedPosition(event);
    const int index = Geometry().IndexAt(at.x(), at.y(), ScrollValue(), ImageCount());
    // A press on empty space still starts the drag state, but without an image.
    drag_.Press(index >= 0, at.x(), at.y());
    if (index >= 0)
        SelectImage(index, ShiftStateOf(event->modifiers()));
}

void SpriteView::picSprite_MouseMove(QMouseEvent* event)
{
    const QPoint at = RoundedPosition(event);
    // The last position is kept for RefreshPointerStatus when the view changes under a still
    // pointer.
    pointer_ = at;
    if (!thumbnailMode_) {
        ShowZoomStatus(at);
        return;
    }
    if (drag_.Dragging()) {
        // A drag seen with no button held ends without a drop.
        if (event->buttons() == Qt::NoButton)
            drag_.Finish();
        else
            DragOver(at);
        return;
    }
    const bool gridWithFocus = thumbnailMode_ && selection_.Focused() >= 0;
    // When drag_.Move reports that a drag has begun, the stale marker position is cleared and
    // DragOver draws the first marker.
    if (drag_.Move(event->buttons() == Qt::LeftButton, event->buttons() == Qt::NoButton, gridWithFocus, at.x(),
                   at.y())) {
        insertPosition_ = -1;
        DragOver(at);
    }
}

void SpriteView::picSprite_MouseUp(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !drag_.Dragging())
        return;
    // Only a release inside the picture drops; one outside cancels the move and erases the marker.
    if (picSprite_->rect().contains(RoundedPosition(event)))
        DragDrop();
    else
        HideInsertMarker();
    drag_.Finish();
    picSprite_->unsetCursor();
}

void SpriteView::picSprite_DblClick(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ViewCommand();
}

void SpriteView::DragOver(QPoint position)
{
    if (picSprite_->rect().contains(position)) {
        picSprite_->setCursor(MoveOverGridCursor());
        ShowInsertMarkerAt(position);
    } else {
        picSprite_->setCursor(MoveOutsideGridCursor());
        HideInsertMarker();
    }
}

void SpriteView::ShowInsertMarkerAt(QPoint position)
{
    if (!thumbnailMode_ || !picSprite_->rect().contains(position)) {
        HideInsertMarker();
        return;
    }
    const InsertTarget target =
        Geometry().InsertTargetAt(position.x(), position.y(), ScrollValue(), ImageCount());
    // Nothing is drawn when the place is unchanged, since drawing the XOR marker twice at one
    // place would erase it.
    if (target.position == insertPosition_ && target.column == markerColumn_ && target.row == markerRow_)
        return;
    HideInsertMarker();
    insertPosition_ = target.position;
    markerColumn_ = target.column;
    markerRow_ = target.row;
    DrawInsertMarker(markerColumn_, markerRow_);
}

void SpriteView::HideInsertMarker()
{
    // -1 means no marker is on the surface; drawing only otherwise keeps the XOR from painting a
    // marker that was never there.
    if (insertPosition_ >= 0)
        DrawInsertMarker(markerColumn_, markerRow_);
    insertPosition_ = -1;
}

// Drawn with XOR, so that drawing it again at the same place erases it.
void SpriteView::DrawInsertMarker(int column, int row)
{
    const GridGeometry grid = Geometry();
    const int x = column * grid.CellWidth();
    const int y = row * grid.CellHeight() - ScrollValue();
    const int h = grid.CellHeight();
    QPainter painter(&picSprite_->Surface());
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // A vertical line along the cell's left edge with two slanted strokes at its top and bottom,
    // marking the gap between cells where the image will go.
    const QLine lines[] = {
        {x - 5, y, x, y + 5},         {x + 5, y, x, y + 5},         {x, y + 5, x, y + h - 4},
        {x - 5, y + h, x, y + h - 5}, {x + 5, y + h, x, y + h - 5},
    };
    for (const QLine& line : lines)
        painter.drawLine(line);
    painter.end();
    picSprite_->ShowSurface();
}

void SpriteView::DragDrop()
{
    // The position is saved before HideInsertMarker sets it back to -1.
    const int insertPosition = insertPosition_;
    HideInsertMarker();
    drag_.Finish();
    const int from = selection_.Focused();
    const auto to = MovedImageIndex(from, insertPosition);
    // No index or a failed move leaves the document and the selection untouched and the grid
    // undrawn.
    if (!to || !MoveSpriteImage(document_.CurrentSprite, from, *to))
        return;
    selection_.ApplyMove(from, *to);
    emit documentChanged();
    DrawThumbnails();
}

void SpriteView::ShowZoomStatus(QPoint position)
{
    const auto image = document_.CurrentSprite.SpriteImages(zoomedImage_);
    // Adding the bars' values turns a surface point into an image pixel; points on the pattern
    // beyond the image show "Ready...".
    const int px = position.x() + hscPicture_->value();
    const int py = position.y() + vscPicture_->value();
    showsPointerPosition_ = image && px >= 0 && py >= 0 && px < image->Width() && py < image->Height();
    emit statusTextChanged(showsPointerPosition_ ? QStringLiteral("(%1, %2)").arg(px).arg(py) : kReady);
}

// The status line follows what is under a pointer that stood still while the
// view scrolled, changed its image or went back to the grid.
void SpriteView::RefreshPointerStatus()
{
    if (!thumbnailMode_ && pointer_) {
        ShowZoomStatus(*pointer_);
    } else if (showsPointerPosition_) {
        showsPointerPosition_ = false;
        emit statusTextChanged(kReady);
    }
}

} // namespace frambly
