#pragma once

#include "core/media/bitmap.h"

#include <QImage>

#include <memory>
#include <unordered_map>

namespace frambly {

// The scaled thumbnail of each image, drawn once through the image's own
// drawing routine, so that scrolling the grid only copies pictures. An entry
// belongs to the image object it was made from; images that are converted or
// edited in place need Clear().
class ThumbnailCache {
public:
    // The image drawn at width x height in the sprite's image type.
    const QImage& Thumbnail(const std::shared_ptr<media::Bitmap>& image, int imageType, int width, int height);
    void Clear() { entries_.clear(); }
    // Forgets the entries of images that no longer exist.
    void Prune();

private:
    struct Entry {
        std::weak_ptr<media::Bitmap> image;
        int imageType = 0;
        QImage picture;
    };
    std::unordered_map<const media::Bitmap*, Entry> entries_;
};

} // namespace frambly
