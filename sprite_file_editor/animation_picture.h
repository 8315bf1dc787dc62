#pragma once

#include <QWidget>

#include <memory>

namespace media {
class Bitmap;
}

namespace frambly {

// The preview's picture: black, with one image at its top left corner, 1:1.
class AnimationPicture : public QWidget {
    Q_OBJECT
public:
    explicit AnimationPicture(QWidget* parent);

    void ShowImage(std::shared_ptr<media::Bitmap> image, int32_t imageNumber);
    int32_t ImageNumber() const { return imageNumber_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<media::Bitmap> image_;
    int32_t imageNumber_ = 0;
};

} // namespace frambly
