/*
 * Sizes and flips Bitmap pixel arrays, maps depths to image types and back, and gives the pixel
 * bytes each image type needs, which the colour code checks before it hands a buffer to Corvisk.
 */
#include "core/media/bitmap.h"
#include "core/media/pixel_layout.h"

#include <algorithm>

namespace media {

int32_t Bitmap::BytesPerPixel() const
{
    // Rounds bits up to whole bytes: 8 gives 1, 15 and 16 give 2, and 24 gives 3.
    return bitsPerPixel_ / 8 + (bitsPerPixel_ % 8 != 0 ? 1 : 0);
}

void Bitmap::AllocatePixelArray()
{
    if (width_ <= 0 || height_ <= 0)
        return;
    // The product is taken in size_t, since 32767 x 32767 x 3 would overflow an int.
    const size_t count = size_t(width_) * size_t(height_) * size_t(BytesPerPixel());
    pixels_.assign(count, 0);
}

void Bitmap::FlipPixelArray()
{
    std::vector<uint8_t> flipped(pixels_.size(), 0);
    if (width_ > 0 && height_ > 0) {
        // Each row is Width bytes, one per pixel, and a row that would lie outside either array
        // stays zero.
        const size_t rowBytes = size_t(width_);
        const size_t rows = size_t(height_);
        for (size_t row = 0; row < rows; ++row) {
            const size_t from = (rows - 1 - row) * rowBytes;
            const size_t to = row * rowBytes;
            if (from + rowBytes > pixels_.size() || to + rowBytes > flipped.size())
                continue;
            std::copy_n(pixels_.begin() + from, rowBytes, flipped.begin() + to);
        }
    }
    pixels_ = std::move(flipped);
}

int ImageTypeForDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8: return kImageTypeIndexed8;
    case 15: return kImageType555;
    case 16: return kImageType565;
    case 24: return kImageType24;
    default: return kImageTypeNone;
    }
}

int16_t DepthForImageType(int imageType)
{
    switch (imageType) {
    case kImageTypeIndexed8: return 8;
    case kImageType555: return 15;
    case kImageType565: return 16;
    case kImageType24: return 24;
    default: return 0;
    }
}

size_t PixelBytesFor(int imageType, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const size_t w = size_t(width);
    const size_t h = size_t(height);
    switch (imageType) {
    case kImageTypeIndexed8: return w * h;
    case kImageType555:
    case kImageType565: return w * h * 2;
    // Only 24-bit rows are padded, so the 3 x width bytes of a row are padded first and then
    // multiplied by height.
    case kImageType24: return PaddedRowBytes(w * 3) * h;
    default: return 0;
    }
}

} // namespace media
