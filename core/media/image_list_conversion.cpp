#include "core/media/image_list_conversion.h"

#include "core/media/pixel_layout.h"
#include "utility/corvisk_binding.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace media {
namespace {

bool IsSixteenBit(int imageType)
{
    return imageType == kImageType555 || imageType == kImageType565;
}

// An image that joins a stream of 16-bit pixels of sourceType.
bool JoinsStream(const Bitmap& image, int sourceType)
{
    return ImageTypeForDepth(image.BitsPerPixel()) == sourceType && image.Width() > 0 && image.Height() > 0
        && image.PixelBytes().size() >= PixelBytesFor(sourceType, image.Width(), image.Height());
}

size_t PixelCount(const Bitmap& image)
{
    return size_t(image.Width()) * size_t(image.Height());
}

// What an image becomes: the image converted on its own, or the palette
// indices of its pixels matched in a stream.
struct Converted {
    std::optional<Bitmap> alone;
    std::vector<uint8_t> indices;
};

// Matches images[first, last) to the palette with one call of the library: a
// stream of pixels is one row as wide as all of them together.
bool ConvertStreamToPalette(const std::vector<Bitmap*>& images, size_t first, size_t last, int sourceType,
                            size_t pixels, std::vector<Converted>& converted)
{
    // Both buffers are filled whole before they are read: no zero-filling first.
    std::vector<uint8_t> words;
    words.reserve(pixels * 2);
    for (size_t i = first; i < last; ++i) {
        const uint8_t* source = images[i]->PixelBytes().data();
        words.insert(words.end(), source, source + PixelCount(*images[i]) * 2);
    }
    const auto indices = std::make_unique_for_overwrite<uint8_t[]>(pixels);
    if (!corvisk::ConvertImage(int32_t(pixels), 1, sourceType, words.data(), kImageTypeIndexed8, indices.get()))
        return false;
    const uint8_t* from = indices.get();
    for (size_t i = first; i < last; ++i) {
        converted[i].indices.assign(from, from + PixelCount(*images[i]));
        from += PixelCount(*images[i]);
    }
    return true;
}

} // namespace

bool ConvertImagesToImageType(const std::vector<Bitmap*>& images, int eNewType)
{
    std::vector<Converted> converted(images.size());
    size_t i = 0;
    while (i < images.size()) {
        const int sourceType = ImageTypeForDepth(images[i]->BitsPerPixel());
        if (eNewType != kImageTypeIndexed8 || !IsSixteenBit(sourceType) || !JoinsStream(*images[i], sourceType)) {
            converted[i].alone = *images[i];
            if (!converted[i].alone->ConvertToImageType(eNewType))
                return false;
            ++i;
            continue;
        }
        size_t end = i;
        size_t pixels = 0;
        while (end < images.size() && JoinsStream(*images[end], sourceType)
               && pixels + PixelCount(*images[end]) <= size_t(std::numeric_limits<int32_t>::max()))
            pixels += PixelCount(*images[end++]);
        if (!ConvertStreamToPalette(images, i, end, sourceType, pixels, converted))
            return false;
        i = end;
    }
    for (i = 0; i < images.size(); ++i) {
        if (converted[i].alone) {
            *images[i] = std::move(*converted[i].alone);
            continue;
        }
        images[i]->SetPixelArray(std::move(converted[i].indices));
        images[i]->SetBitsPerPixel(DepthForImageType(kImageTypeIndexed8));
    }
    return true;
}

} // namespace media
