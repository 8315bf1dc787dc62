#pragma once

#include <QImage>
#include <QMimeData>
#include <QWidget>

#include <functional>

class QMimeData;

namespace editor {

// The document view's picture box: keeps the last drawing and repaints it
// itself; accepts dropped files and hands them on.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);

    // Cleared to the box's background, at the box's size.
    void Clear();
    QImage& Canvas() { return canvas_; }
    const QImage& Canvas() const { return canvas_; }

    // Decides whether a drag may drop here; unset accepts none.
    std::function<bool(const QMimeData*)> acceptsDrop;

signals:
    void dropped(const QMimeData* data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage canvas_;
};

} // namespace editor
