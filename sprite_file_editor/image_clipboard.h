#pragma once

#include "core/media/bitmap.h"

#include <vector>

namespace frambly {

// The images' two ways through the clipboard: the private block of this
// program (named "FramblyImages") and, for one image, a device-independent
// bitmap that other programs read.

enum class ImageCopyResult {
    Copied,          // both formats, or the private block alone for several images
    BlockFailed,     // nothing of the private block is on the clipboard
    BitmapFailed,    // the private block is there; the bitmap is not
};

// Empties the clipboard, then puts the images on it; with exactly one image
// also as a bitmap of the sprite type's image type.
ImageCopyResult CopyImagesToClipboard(const std::vector<const media::Bitmap*>& images, int32_t spriteType);

enum class ImagePasteSource {
    Nothing,       // neither format is on the clipboard, or the bitmap's depth is not one Paste takes
    Block,         // the private block, whole and valid
    Bitmap,        // one bitmap of another program, as 24-bit padded rows, bottom row first
    DamagedBlock,  // a private block that does not hold valid records throughout
    BitmapTooLarge // a bitmap with a side over 32767 pixels
};

struct PastedImages {
    ImagePasteSource source = ImagePasteSource::Nothing;
    std::vector<media::Bitmap> images;
};

// Takes the private block when the clipboard holds one, else a bitmap. Each
// transfer is started and finished within the call.
PastedImages PasteImagesFromClipboard();

// The 24-bit rows of a bitmap paste (width x 3 bytes each, without gaps) laid
// out as a bitmap file keeps them: each row padded with zeros to a multiple of 4.
std::vector<uint8_t> PadBitmapRows(const std::vector<uint8_t>& rows, int32_t width, int32_t height);

} // namespace frambly
