// The colour members of Bitmap: single pixels, depth conversion, remapping
// from a foreign palette and drawing, all through Corvisk.
#include "core/media/bitmap.h"
#include "core/media/game_palette.h"
#include "core/media/pixel_layout.h"

#include "utility/corvisk_binding.h"

#include <array>
#include <optional>

namespace media {

uint32_t Bitmap::Pixels(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const size_t index = size_t(BytesPerPixel()) * (size_t(x) + size_t(y) * size_t(width_));
    switch (bitsPerPixel_) {
    case 8: {
        if (index >= pixels_.size())
            return 0;
        const GamePalette& palette = CreaturesPalette();
        const size_t entry = size_t(pixels_[index]) * 3;
        return Rgb(palette[entry], palette[entry + 1], palette[entry + 2]);
    }
    case 15:
    case 16: {
        if (index + 1 >= pixels_.size())
            return 0;
        const uint16_t word = uint16_t(pixels_[index] | (pixels_[index + 1] << 8));
        return bitsPerPixel_ == 15 ? ColourOf555(word) : ColourOf565(word);
    }
    default:
        return 0;
    }
}

void Bitmap::SetPalette(const std::vector<uint8_t>& aPalette)
{
    // 256 entries of blue, green, red and a zero; a short array gives black entries.
    palette_.assign(256 * 4, 0);
    for (size_t entry = 0; entry < 256; ++entry)
        for (size_t component = 0; component < 3; ++component) {
            const size_t from = entry * 4 + component;
            if (from < aPalette.size())
                palette_[from] = aPalette[from];
        }
}

void Bitmap::ConvertToCreaturesPalette()
{
    if (bitsPerPixel_ != 8 || palette_.size() < 256 * 4)
        return;
    // MatchRGB searches the whole palette for every new colour, so each index
    // is matched once per image.
    std::array<std::optional<uint8_t>, 256> matched;
    for (uint8_t& pixel : pixels_) {
        std::optional<uint8_t>& cached = matched[pixel];
        if (!cached) {
            const uint8_t* entry = &palette_[size_t(pixel) * 4];
            cached = corvisk::MatchRGB(Rgb(entry[2], entry[1], entry[0]));
        }
        pixel = *cached;
    }
}

bool Bitmap::ConvertToImageType(int eNewType)
{
    const int16_t newDepth = DepthForImageType(eNewType);
    if (eNewType < kImageTypeIndexed8 || eNewType > kImageType565)
        return false;
    if (width_ <= 0 || height_ <= 0)
        return true;
    const int sourceType = ImageTypeForDepth(bitsPerPixel_);
    if (sourceType == kImageTypeNone)
        return false;
    // The library trusts the sizes it is given: never hand it a short buffer.
    if (pixels_.size() < PixelBytesFor(sourceType, width_, height_))
        return false;

    Bitmap converted;
    converted.SetBitsPerPixel(newDepth);
    converted.SetWidth(width_);
    converted.SetHeight(height_);
    converted.AllocatePixelArray();
    if (!corvisk::ConvertImage(width_, height_, sourceType, pixels_.data(), eNewType, converted.pixels_.data()))
        return false;
    pixels_ = std::move(converted.pixels_);
    bitsPerPixel_ = newDepth;
    return true;
}

void Bitmap::Draw(void* hDC, int32_t X, int32_t Y) const
{
    const int imageType = ImageTypeForDepth(bitsPerPixel_);
    if (imageType < kImageTypeIndexed8 || imageType > kImageType565 || width_ <= 0 || height_ <= 0)
        return;
    if (pixels_.size() < PixelBytesFor(imageType, width_, height_))
        return;
    corvisk::DrawBitmapXY(hDC, X, Y, imageType, width_, height_, pixels_.data());
}

} // namespace media
