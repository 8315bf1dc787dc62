/*
 * Paints the animation preview's current image at 1:1 on black, and keeps that image's number for
 * the preview.
 */
#include "animation_picture.h"

#include "core/media/bitmap.h"

#include <QPainter>

namespace frambly {

AnimationPicture::AnimationPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSprite"));
    // Every paint fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AnimationPicture::ShowImage(std::shared_ptr<media::Bitmap> image, int32_t imageNumber)
{
    image_ = std::move(image);
    imageNumber_ = imageNumber;
    update();
}

void AnimationPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image_)
        image_->Draw(&painter, 0, 0);
}

} // namespace frambly
