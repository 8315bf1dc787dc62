#pragma once

#include <QPixmap>
#include <QWidget>

namespace ui_common {

// A borderless box that shows one picture at its own size and reports the
// pointer over it and clicks on it, in its own pixels.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    PictureBox(const QPixmap& picture, QWidget* parent);

    const QPixmap& Picture() const { return picture_; }

signals:
    void pointerMoved(QPoint position);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};

} // namespace ui_common
