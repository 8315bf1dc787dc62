/*
 * Encodes images to, and decodes them from, a flat byte block for the clipboard. The block holds a
 * 4-byte image count, then for each image a 1-byte depth, 2-byte width, 2-byte height, 4-byte
 * pixel byte count and the pixels, all numbers little-endian. Decoding reads through a BlockSource
 * and checks each record's byte count against its depth and size. It refuses the whole block on
 * any short read, bad record or trailing byte.
 */
#include "images_clipboard_block.h"

#include <algorithm>
#include <cstring>

namespace frambly {
namespace {

// Pixels are read in 1 MiB pieces, so the buffer grows only as far as the source actually supplies
// bytes, even when a record claims many.
constexpr size_t kPixelPiece = size_t(1) << 20;

int BytesPerPixelOfDepth(int depth)
{
    switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    default: return 0;
    }
}

// The pixel byte count a record of this depth and size must carry; 0 when the
// depth or a side is not valid.
int64_t RecordPixelBytes(int depth, int64_t width, int64_t height)
{
    const int bytesPerPixel = BytesPerPixelOfDepth(depth);
    if (bytesPerPixel == 0 || width < 1 || height < 1)
        return 0;
    // Example: depth 16 at 10 by 20 gives 400 bytes, and depth 8 gives 200.
    return width * height * bytesPerPixel;
}

void PutLittleEndian(std::string& out, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

bool ReadLittleEndian(BlockSource& source, int byteCount, uint32_t& value)
{
    uint8_t bytes[4] = {};
    if (!source.Read(bytes, size_t(byteCount)))
        return false;
    value = 0;
    // Bytes are joined lowest first: 0x34 then 0x12, read as 2 bytes, give 0x1234.
    for (int i = 0; i < byteCount; ++i)
        value |= uint32_t(bytes[i]) << (8 * i);
    return true;
}

bool ReadPixels(BlockSource& source, size_t byteCount, std::vector<uint8_t>& pixels)
{
    pixels.clear();
    while (pixels.size() < byteCount) {
        const size_t piece = std::min(kPixelPiece, byteCount - pixels.size());
        const size_t start = pixels.size();
        pixels.resize(start + piece);
        if (!source.Read(pixels.data() + start, piece))
            return false;
    }
    return true;
}

std::optional<media::Bitmap> DecodeRecord(BlockSource& source)
{
    uint32_t depth = 0, width = 0, height = 0, byteCount = 0;
    if (!ReadLittleEndian(source, 1, depth) || !ReadLittleEndian(source, 2, width)
        || !ReadLittleEndian(source, 2, height) || !ReadLittleEndian(source, 4, byteCount))
        return std::nullopt;
    // Width and height are taken as signed 16-bit values, so 0x8000 or more comes out negative and
    // the record is refused.
    const int64_t expected = RecordPixelBytes(int(depth), int16_t(width), int16_t(height));
    // The stored byte count must equal the one derived from the depth and size.
    if (expected == 0 || int32_t(byteCount) != expected)
        return std::nullopt;
    std::vector<uint8_t> pixels;
    if (!ReadPixels(source, size_t(expected), pixels))
        return std::nullopt;
    media::Bitmap image;
    image.SetBitsPerPixel(int16_t(depth));
    image.SetWidth(int16_t(width));
    image.SetHeight(int16_t(height));
    image.SetPixelArray(std::move(pixels));
    return image;
}

} // namespace

bool MemoryBlockSource::Read(void* destination, size_t byteCount)
{
    // Written as a subtraction so that a large byteCount cannot wrap; a short source fails without
    // moving the offset.
    if (byteCount > bytes_.size() - offset_)
        return false;
    if (byteCount > 0)
        std::memcpy(destination, bytes_.data() + offset_, byteCount);
    offset_ += byteCount;
    return true;
}

std::optional<std::string> EncodeImagesBlock(const std::vector<const media::Bitmap*>& images)
{
    // An empty list, or more than kMostImagesInSprite images, gives no block.
    if (images.empty() || images.size() > size_t(kMostImagesInSprite))
        return std::nullopt;
    std::string block;
    PutLittleEndian(block, uint32_t(images.size()), 4);
    for (const media::Bitmap* image : images) {
        const int64_t byteCount = RecordPixelBytes(image->BitsPerPixel(), image->Width(), image->Height());
        // An image whose pixel buffer size does not match its depth and size stops the whole
        // encoding.
        if (byteCount == 0 || int64_t(image->PixelBytes().size()) != byteCount)
            return std::nullopt;
        PutLittleEndian(block, uint32_t(image->BitsPerPixel()), 1);
        PutLittleEndian(block, uint32_t(uint16_t(image->Width())), 2);
        PutLittleEndian(block, uint32_t(uint16_t(image->Height())), 2);
        PutLittleEndian(block, uint32_t(byteCount), 4);
        block.append(reinterpret_cast<const char*>(image->PixelBytes().data()), image->PixelBytes().size());
    }
    return block;
}

std::optional<std::vector<media::Bitmap>> DecodeImagesBlock(BlockSource& source)
{
    uint32_t count = 0;
    if (!ReadLittleEndian(source, 4, count))
        return std::nullopt;
    if (int32_t(count) < 1 || int32_t(count) > kMostImagesInSprite)
        return std::nullopt;
    std::vector<media::Bitmap> images;
    // The count was checked first, so at most kMostImagesInSprite slots are reserved.
    images.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto image = DecodeRecord(source);
        if (!image)
            return std::nullopt;
        images.push_back(std::move(*image));
    }
    // Bytes left after the last record make the block invalid.
    if (!source.AtEnd())
        return std::nullopt;
    return images;
}

std::optional<std::vector<media::Bitmap>> DecodeImagesBlock(std::string_view block)
{
    MemoryBlockSource source(block);
    return DecodeImagesBlock(source);
}

} // namespace frambly
