/*
 * Moves images to and from the clipboard through the corvisk binding. It uses a private block in
 * the FramblyImages format, encoded and decoded by the images block functions, and for a single
 * image also a device-independent bitmap. Each copy or paste is a start, then one or more
 * transfers, then a finish. A paste takes the private block before it looks for a bitmap.
 * ClipboardBlockSource adapts the binding's reads, taken in order, to the BlockSource that the
 * decoder reads from.
 */
#include "image_clipboard.h"

#include "images_clipboard_block.h"
#include "utility/corvisk_binding.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <limits>

namespace frambly {
namespace {

constexpr const char* kBlockFormatName = "FramblyImages";
constexpr int32_t kLargestSide = 32767;

// Reads the private block through the library's paste, which fails a read
// that goes past the block's end.
class ClipboardBlockSource : public BlockSource {
public:
    bool Read(void* destination, size_t byteCount) override
    {
        auto* out = static_cast<uint8_t*>(destination);
        while (byteCount > 0) {
            // The binding takes a 32-bit count, so large reads go in pieces of at most INT32_MAX
            // bytes; a failed piece fails the whole read.
            const size_t piece = std::min(byteCount, size_t(std::numeric_limits<int32_t>::max()));
            if (corvisk::GetFromClipboard(out, int32_t(piece)) == 0)
                return false;
            out += piece;
            byteCount -= piece;
        }
        return true;
    }
    bool AtEnd() override
    {
        // The block is at its end only when even one more byte cannot be read; the byte that is
        // read is thrown away.
        uint8_t extra = 0;
        return corvisk::GetFromClipboard(&extra, 1) == 0;
    }
};

bool CopyBlock(const std::vector<const media::Bitmap*>& images)
{
    const auto block = EncodeImagesBlock(images);
    if (!block || corvisk::StartClipboardCopy(kBlockFormatName, 0) == 0)
        return false;
    // The count first, then the records, as the block's reader takes them.
    constexpr size_t kCountBytes = 4;
    if (corvisk::AddToClipboard(block->data(), int32_t(kCountBytes)) == 0)
        return false;
    const size_t rest = block->size() - kCountBytes;
    // A record part larger than INT32_MAX bytes cannot be added in one call, so the copy fails.
    if (rest > size_t(std::numeric_limits<int32_t>::max())
        || corvisk::AddToClipboard(block->data() + kCountBytes, int32_t(rest)) == 0)
        return false;
    return corvisk::FinishClipboardCopy() != 0;
}

bool CopyBitmap(const media::Bitmap& image, int32_t spriteType)
{
    if (corvisk::StartClipboardCopy(nullptr, corvisk::kClipboardFormatDib) == 0)
        return false;
    if (corvisk::AddImageToClipboard(spriteType, image.Width(), image.Height(), image.PixelBytes().data()) == 0)
        return false;
    return corvisk::FinishClipboardCopy() != 0;
}

PastedImages PasteBlock()
{
    ClipboardBlockSource source;
    auto images = DecodeImagesBlock(source);
    corvisk::FinishClipboardPaste();
    if (!images)
        return {ImagePasteSource::DamagedBlock, {}};
    return {ImagePasteSource::Block, std::move(*images)};
}

PastedImages PasteBitmap()
{
    int16_t bitsPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    PastedImages pasted;
    // Only 24-bit images with both sides positive are taken; any other image ends the paste and
    // reports Nothing.
    if (corvisk::GetImageInfoFromClipboard(&bitsPerPixel, &width, &height) == 0 || bitsPerPixel != 24
        || width < 1 || height < 1) {
        corvisk::FinishClipboardPaste();
        return pasted;
    }
    if (width > kLargestSide || height > kLargestSide) {
        corvisk::FinishClipboardPaste();
        pasted.source = ImagePasteSource::BitmapTooLarge;
        return pasted;
    }
    // Holds width x 3 bytes per row with no gaps between rows; PadBitmapRows then adds each row's
    // padding.
    std::vector<uint8_t> rows(size_t(width) * 3 * size_t(height));
    const bool delivered = corvisk::GetImagePixelsFromClipboard(rows.data()) != 0;
    corvisk::FinishClipboardPaste();
    if (!delivered)
        return pasted;
    media::Bitmap image;
    image.SetBitsPerPixel(24);
    // The 32767 limit checked above keeps these int16_t casts exact.
    image.SetWidth(int16_t(width));
    image.SetHeight(int16_t(height));
    image.SetPixelArray(PadBitmapRows(rows, width, height));
    pasted.source = ImagePasteSource::Bitmap;
    pasted.images.push_back(std::move(image));
    return pasted;
}

} // namespace

ImageCopyResult CopyImagesToClipboard(const std::vector<const media::Bitmap*>& images, int32_t spriteType)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
    if (!CopyBlock(images)) {
        // Whatever a failed finish left held is dropped by the next start.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear();
        return ImageCopyResult::BlockFailed;
    }
    // The bitmap is added only for exactly one image, and its failure still leaves the block on
    // the clipboard.
    if (images.size() == 1 && !CopyBitmap(*images.front(), spriteType))
        return ImageCopyResult::BitmapFailed;
    return ImageCopyResult::Copied;
}

PastedImages PasteImagesFromClipboard()
{
    if (corvisk::StartClipboardPaste(kBlockFormatName, 0) != 0)
        return PasteBlock();
    if (corvisk::StartClipboardPaste(nullptr, corvisk::kClipboardFormatDib) != 0)
        return PasteBitmap();
    return {};
}

std::vector<uint8_t> PadBitmapRows(const std::vector<uint8_t>& rows, int32_t width, int32_t height)
{
    const size_t rowBytes = size_t(width) * 3;
    // Each row is rounded up to a multiple of 4 bytes: a width of 5 gives 15 bytes and a stride of
    // 16.
    const size_t stride = (rowBytes + 3) / 4 * 4;
    std::vector<uint8_t> padded(stride * size_t(height));
    // When the input is short, the rows it lacks stay zero-filled and nothing is read past its
    // end.
    for (size_t row = 0; row < size_t(height) && (row + 1) * rowBytes <= rows.size(); ++row)
        std::memcpy(padded.data() + row * stride, rows.data() + row * rowBytes, rowBytes);
    return padded;
}

} // namespace frambly
