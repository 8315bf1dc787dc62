#pragma once

#include <QImage>
#include <QWidget>

namespace frambly {

// The drawing surface of the grid and the zoom view. What is drawn goes into a
// picture the surface keeps, so that repainting the window draws nothing again.
// Pointer, key and drop events are handed on as signals.
class SpritePicture : public QWidget {
    Q_OBJECT

public:
    explicit SpritePicture(QWidget* parent);

    // The kept picture, always the size of the surface.
    QImage& Surface() { return surface_; }
    const QImage& Surface() const { return surface_; }
    // Shows what was drawn into the surface (one repaint).
    void ShowSurface() { update(); }

signals:
    void pressed(QMouseEvent* event);
    void moved(QMouseEvent* event);
    void released(QMouseEvent* event);
    void doubleClicked(QMouseEvent* event);
    void keyPressed(QKeyEvent* event);
    void wheelTurned(QWheelEvent* event);
    void resized();
    void left();
    // Drops of outside data (files, images) on the picture.
    void dragEntered(QDragEnterEvent* event);
    void dragMoved(QDragMoveEvent* event);
    void dragLeft(QDragLeaveEvent* event);
    void dropped(QDropEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { emit pressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override { emit moved(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { emit released(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { emit doubleClicked(event); }
    void keyPressEvent(QKeyEvent* event) override { emit keyPressed(event); }
    void wheelEvent(QWheelEvent* event) override { emit wheelTurned(event); }
    void leaveEvent(QEvent*) override { emit left(); }
    void dragEnterEvent(QDragEnterEvent* event) override { emit dragEntered(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { emit dragMoved(event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { emit dragLeft(event); }
    void dropEvent(QDropEvent* event) override { emit dropped(event); }

private:
    QImage surface_;
};

} // namespace frambly
