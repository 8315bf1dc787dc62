#pragma once

#include "core/media/bitmap.h"

#include <vector>

namespace media {

// Converts every image of a list to image type 1, 2 or 3, as ConvertToImageType
// on each image in turn would, with the same bytes. Conversions to the palette
// carry the colour matcher's cache from one image to the next, so 15- and
// 16-bit images in a row are handed to the library as one stream, which it
// matches on every core. False at the first image that cannot be converted;
// images before it may be converted already.
bool ConvertImagesToImageType(std::vector<Bitmap>& images, int eNewType);

} // namespace media
