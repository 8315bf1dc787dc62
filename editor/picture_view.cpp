/*
 * A widget that keeps its picture in canvas_ and paints that image on every paint event, so
 * whatever is drawn into Canvas() stays until cleared; drops must pass the acceptsDrop test before
 * dropped is emitted.
 */
#include "picture_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

namespace editor {

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    Clear();
}

void PictureView::Clear()
{
    // expandedTo keeps the image at least 1 by 1, as the widget may have size 0 before it is
    // shown.
    canvas_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas_.fill(palette().color(QPalette::Window));
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Any change, including a smaller size, gives a new canvas with the old picture at the top
    // left. The old picture is cut off when the new size is smaller, and background fills around
    // it when it is larger.
    if (canvas_.size() != size()) {
        QImage larger(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        larger.fill(palette().color(QPalette::Window));
        QPainter painter(&larger);
        painter.drawImage(0, 0, canvas_);
        painter.end();
        canvas_ = larger;
    }
}

void PictureView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrop && acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void PictureView::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop && acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void PictureView::dropEvent(QDropEvent* event)
{
    if (!acceptsDrop || !acceptsDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    emit dropped(event->mimeData());
}

} // namespace editor
