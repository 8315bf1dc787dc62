/*
 * Keeps one scaled RGB32 picture for each image object, keyed by the image's address. Thumbnail
 * looks up or creates the entry and redraws it only when the image, its type or the requested size
 * has changed. Prune drops the entries whose image has been freed.
 */
#include "thumbnail_cache.h"

#include "utility/corvisk_binding.h"

#include <QPainter>

namespace frambly {

const QImage& ThumbnailCache::Thumbnail(const std::shared_ptr<media::Bitmap>& image, int imageType, int width,
                                        int height)
{
    // operator[] makes an empty entry for a new address. If a freed image's address is reused, the
    // lock comparison below fails, so the new image is drawn instead of the old picture being
    // returned.
    Entry& entry = entries_[image.get()];
    const bool current = entry.image.lock() == image && entry.imageType == imageType &&
                         entry.picture.width() == width && entry.picture.height() == height;
    if (current)
        return entry.picture;
    entry.image = image;
    entry.imageType = imageType;
    entry.picture = QImage(width, height, QImage::Format_RGB32);
    entry.picture.fill(Qt::black);
    const auto& pixels = image->PixelBytes();
    // Computed in 64 bits so that large dimensions cannot overflow. For example, a 2x2 image at 2
    // bytes per pixel needs 8 bytes. A shorter or empty buffer is never drawn from and leaves the
    // thumbnail black.
    const int64_t needed = int64_t(image->Width()) * image->Height() * image->BytesPerPixel();
    if (needed > 0 && int64_t(pixels.size()) >= needed) {
        QPainter painter(&entry.picture);
        corvisk::DrawBitmapXYScale(&painter, 0, 0, width, height, imageType, image->Width(), image->Height(),
                                   pixels.data());
    }
    return entry.picture;
}

void ThumbnailCache::Prune()
{
    std::erase_if(entries_, [](const auto& item) { return item.second.image.expired(); });
}

} // namespace frambly
