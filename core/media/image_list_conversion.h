#pragma once

#include "core/media/bitmap.h"

#include <vector>

namespace media {

// Converts every image of a list to image type 1, 2 or 3, as ConvertToImageType
// on each image in turn would, with the same bytes. Conversions to the palette
// carry the colour matcher's cache from one image to the next, so 15- and
// 16-bit images in a row are handed to the library as one stream, which it
// matches on every core. The images change only once every one of them is
// converted: false, and every image as it was, when one cannot be.
bool ConvertImagesToImageType(const std::vector<Bitmap*>& images, int eNewType);

} // namespace media
