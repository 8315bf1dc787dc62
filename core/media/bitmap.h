#pragma once

#include "utility/corvisk.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace media {

// The image type codes of Corvisk's conversion routines, as the images use them.
inline constexpr int kImageTypeNone = 0;
inline constexpr int kImageTypeIndexed8 = corvisk::kImagePaletted;
inline constexpr int kImageType555 = corvisk::kImage555;
inline constexpr int kImageType565 = corvisk::kImage565;
inline constexpr int kImageType24 = corvisk::kImage24Bit;

// The one raster image of the programs: an object's picture, an agent's picture
// and every image of a sprite file.
//
// Pixel bytes for depths 8, 15 and 16 are top-down, Width x Height x BytesPerPixel
// bytes without gaps; 15/16-bit pixels are little-endian words. Depth 24 keeps the
// bottom-up padded layout of a bitmap file until it is converted.
//
// BitsPerPixel, Width and Height are plain stored values: setting them never
// touches the pixel bytes.
class Bitmap {
public:
    int16_t BitsPerPixel() const { return bitsPerPixel_; }
    void SetBitsPerPixel(int16_t vNewValue) { bitsPerPixel_ = vNewValue; }
    int32_t BytesPerPixel() const;

    int16_t Width() const { return width_; }
    void SetWidth(int16_t vNewValue) { width_ = vNewValue; }
    int16_t Height() const { return height_; }
    void SetHeight(int16_t vNewValue) { height_ = vNewValue; }

    // Width x Height x BytesPerPixel zero bytes; nothing changes unless both
    // Width and Height are positive.
    void AllocatePixelArray();

    // Colour red + green * 256 + blue * 65536 of the pixel at column x, row y
    // (row 0 at the top); 0 outside the image or for other depths.
    uint32_t Pixels(int32_t x, int32_t y) const;

    // A copy of the pixel bytes.
    void GetPixelArray(std::vector<uint8_t>& aPixels) const { aPixels = pixels_; }
    std::vector<uint8_t> GetPixelArray() const { return pixels_; }
    // Read-only view of the pixel bytes, for writers and drawing.
    const std::vector<uint8_t>& PixelBytes() const { return pixels_; }
    // Replaces the pixel bytes; depth, Width and Height stay as they are.
    void SetPixelArray(std::vector<uint8_t> aNewPixels) { pixels_ = std::move(aNewPixels); }

    // Reverses the order of rows of Width bytes (for 8-bit pictures stored
    // bottom row first).
    void FlipPixelArray();

    // Takes a foreign palette of 256 entries of blue, green, red, reserved.
    void SetPalette(const std::vector<uint8_t>& aPalette);
    const std::vector<uint8_t>& SourcePalette() const { return palette_; }

    // Bitmap files (".bmp"). Both show their own message on failure.
    bool LoadBitmapFile(const std::string& sFilename);
    bool SaveBitmapFile(const std::string& sFilename) const;

    // Converts the whole image to image type 1, 2 or 3; an image without a
    // positive size is left as it is. False when the image cannot be
    // converted (another type, a depth other than 8, 15, 16 or 24, fewer
    // pixel bytes than its size needs, or the library missing); the image is
    // then unchanged.
    bool ConvertToImageType(int eNewType);

    // Remaps an 8-bit image whose bytes index the source palette to the game
    // palette; does nothing for other depths or without a source palette.
    void ConvertToCreaturesPalette();

    // Draws the image unscaled with its top left corner at (X, Y). hDC is the
    // drawing surface handed to Corvisk as it is.
    void Draw(void* hDC, int32_t X, int32_t Y) const;

    bool operator==(const Bitmap&) const = default;

private:
    int16_t bitsPerPixel_ = 0;
    int16_t width_ = 0;
    int16_t height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> palette_;
};

// Image type for a depth: 8 -> 1, 15 -> 2, 16 -> 3, 24 -> 4, anything else -> 0.
int ImageTypeForDepth(int bitsPerPixel);
// Depth for an image type: 1 -> 8, 2 -> 15, 3 -> 16, 4 -> 24, anything else -> 0.
int16_t DepthForImageType(int imageType);

} // namespace media
