/*
 * Reads and writes the SPR and S16 sprite files. Both parsers go through ReadImages, which reads
 * the signed count and the table at a given position and checks every entry and the total pixel
 * size before it allocates any pixels. It then copies each image's bytes into a Bitmap of the
 * given depth, and only then replaces the caller's vector. ParseS16File first checks the 32-bit
 * format flag and hands ReadImages position 4 and 2 bytes per pixel. Both writers go through
 * Serialize, which writes the header, the count, table offsets summed from image sizes, and then
 * the pixels in the same order.
 */
#include "core/media/sprite_file.h"

#include "core/bytes/byte_reader.h"
#include "core/media/little_endian_append.h"

#include <algorithm>
#include <limits>

namespace media {
namespace {

// Each entry is a 4-byte offset followed by a 2-byte width and a 2-byte height.
constexpr size_t kTableEntryBytes = 8;
// Images may share pixel data and a short last image reads as 0, so all images
// together may need more pixel data than the file holds: up to this many times
// its size, and never less than the floor below, so that a small file of
// shared images reads while a crafted table still cannot ask for more.
constexpr uint64_t kPixelDataPerFileByte = 8;
// The floor is 256 MiB, so only files above 32 MiB get their bound from the multiplier: a 1 MiB
// file may need up to 256 MiB, and a 64 MiB file up to 512 MiB.
constexpr uint64_t kPixelDataFloor = uint64_t(256) << 20;

uint64_t PixelDataBound(size_t fileSize)
{
    return std::max(kPixelDataPerFileByte * fileSize, kPixelDataFloor);
}

struct TableEntry {
    uint32_t offset = 0;
    int16_t width = 0;
    int16_t height = 0;
};

SpriteFileProblem ReadImages(std::string_view bytes, size_t tablePosition, int bytesPerPixel, int16_t depth,
                             std::vector<Bitmap>& images)
{
    // A table position past the end puts the cursor at the end and skips the count read, so count
    // stays 0 and the result is NoImages.
    core::ByteReader cursor(bytes, tablePosition > bytes.size() ? bytes.size() : tablePosition);
    int16_t count = 0;
    if (tablePosition <= bytes.size())
        cursor.ReadI16(count); // a file too short for its count has none
    if (count <= 0)
        return SpriteFileProblem::NoImages;
    // The whole table must fit before it is allocated; a positive 16-bit count caps it at 32767 ×
    // 8 bytes.
    if (cursor.Remaining() < kTableEntryBytes * size_t(count))
        return SpriteFileProblem::TableOutsideFile;

    std::vector<TableEntry> table(static_cast<size_t>(count));
    uint64_t pixelBytesNeeded = 0;
    for (TableEntry& entry : table) {
        if (!cursor.ReadU32(entry.offset) || !cursor.ReadI16(entry.width) || !cursor.ReadI16(entry.height))
            return SpriteFileProblem::TableOutsideFile;
        // Refusing non-positive sizes here keeps every size product below non-negative.
        if (entry.width <= 0 || entry.height <= 0)
            return SpriteFileProblem::ImageWithoutSize;
        // Only the start must lie inside the file; the end may run past it.
        if (entry.offset >= bytes.size())
            return SpriteFileProblem::ImageOutsideFile;
        // Even 32767 images of 32767 × 32767 pixels at 2 bytes each fit this 64-bit sum.
        pixelBytesNeeded += uint64_t(entry.width) * uint64_t(entry.height) * uint64_t(bytesPerPixel);
    }
    if (pixelBytesNeeded > PixelDataBound(bytes.size()))
        return SpriteFileProblem::TooMuchPixelData;

    // Every failure returns before this point, so the caller's images change only on success.
    std::vector<Bitmap> read(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const TableEntry& entry = table[i];
        const size_t size = size_t(entry.width) * size_t(entry.height) * size_t(bytesPerPixel);
        // The offset check above keeps this subtraction from wrapping. For example, in a 100-byte
        // file an 8-bit 4×4 image at offset 90 copies 10 bytes and gets 6 zeros.
        const size_t available = std::min(size, bytes.size() - entry.offset);
        const auto* stored = reinterpret_cast<const uint8_t*>(bytes.data()) + entry.offset;
        std::vector<uint8_t> pixels(stored, stored + available);
        pixels.resize(size, 0); // an image cut short by the end of the file ends in zeros
        Bitmap& image = read[i];
        image.SetBitsPerPixel(depth);
        image.SetWidth(entry.width);
        image.SetHeight(entry.height);
        image.SetPixelArray(std::move(pixels));
    }
    images = std::move(read);
    return SpriteFileProblem::None;
}

std::optional<std::string> Serialize(std::string header, size_t bytesPerPixel,
                                     const std::vector<std::shared_ptr<Bitmap>>& images)
{
    // The count field is 16 bits and is read back as signed, so at most 32767 images round-trip.
    if (images.size() > size_t(std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    // Pixel data starts right after the table: for S16 with 3 images that is 4 + 2 + 3 × 8 = 30.
    const uint64_t tableEnd = header.size() + 2 + kTableEntryBytes * images.size();
    uint64_t offset = tableEnd;
    std::string out = std::move(header);
    AppendU16(out, uint16_t(images.size()));
    for (const auto& image : images) {
        // Only each image's start has to fit the 32-bit offset field.
        if (offset > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        AppendU32(out, uint32_t(offset));
        AppendU16(out, uint16_t(image->Width()));
        AppendU16(out, uint16_t(image->Height()));
        // A negative width or height counts as 0 bytes of pixel data.
        offset += uint64_t(std::max<int16_t>(image->Width(), 0)) * uint64_t(std::max<int16_t>(image->Height(), 0))
            * bytesPerPixel;
    }
    out.reserve(size_t(offset));
    for (const auto& image : images) {
        const size_t size = size_t(std::max<int16_t>(image->Width(), 0)) * size_t(std::max<int16_t>(image->Height(), 0))
            * bytesPerPixel;
        const std::vector<uint8_t>& pixels = image->PixelBytes();
        // Short pixel arrays are padded and long ones cut to Width × Height, so each image fills
        // exactly the room its offset assumed.
        const size_t stored = std::min(size, pixels.size());
        out.append(reinterpret_cast<const char*>(pixels.data()), stored);
        out.append(size - stored, '\0'); // keeps every later offset true
    }
    return out;
}

} // namespace

std::string SpriteFileProblemText(SpriteFileProblem problem)
{
    switch (problem) {
    case SpriteFileProblem::None:
    case SpriteFileProblem::NoImages: return {};
    case SpriteFileProblem::UnknownPixelFormat: return "The pixel format flag is neither 0 (5-5-5) nor 1 (5-6-5).";
    case SpriteFileProblem::TableOutsideFile: return "The image table runs past the end of the file.";
    case SpriteFileProblem::ImageWithoutSize: return "An image has a width or height of 0 or less.";
    case SpriteFileProblem::ImageOutsideFile: return "An image starts past the end of the file.";
    case SpriteFileProblem::TooMuchPixelData: return "The images need far more pixel data than the file holds.";
    }
    return {};
}

SpriteFileProblem ParseSprFile(std::string_view bytes, std::vector<Bitmap>& images)
{
    // SPR: the table starts at byte 0, with 1 byte per pixel at depth 8.
    return ReadImages(bytes, 0, 1, 8, images);
}

SpriteFileProblem ParseS16File(std::string_view bytes, uint32_t& pixelFormat, std::vector<Bitmap>& images)
{
    core::ByteReader cursor(bytes);
    uint32_t flags = 0;
    cursor.ReadU32(flags); // a file too short for its flags has no images either
    // A file shorter than 4 bytes skips the format check; ReadImages then finds no count and gives
    // NoImages.
    if (bytes.size() >= 4 && flags != kS16Format555 && flags != kS16Format565)
        return SpriteFileProblem::UnknownPixelFormat;
    const SpriteFileProblem problem = ReadImages(bytes, 4, 2, flags == kS16Format565 ? 16 : 15, images);
    // An empty file still reports its format, so the sprite can keep the file's type.
    if (problem == SpriteFileProblem::None || problem == SpriteFileProblem::NoImages)
        pixelFormat = flags;
    return problem;
}

std::optional<std::string> SerializeSprFile(const std::vector<std::shared_ptr<Bitmap>>& images)
{
    return Serialize(std::string(), 1, images);
}

std::optional<std::string> SerializeS16File(uint32_t pixelFormat, const std::vector<std::shared_ptr<Bitmap>>& images)
{
    std::string header;
    // The flags become the 4-byte header, which Serialize counts before the table.
    AppendU32(header, pixelFormat);
    return Serialize(std::move(header), 2, images);
}

} // namespace media
