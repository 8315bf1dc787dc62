/*
 * Converts between Windows bitmap file bytes and Bitmap images, in two stages each way. For
 * reading, ParseBitmapFile checks the headers, colour table and pixel block against the file and
 * fills a BitmapFileRecord. ImageFromBitmapRecord then turns that record into an image, matching
 * 8-bit colours through a matcher the caller supplies. For writing, BitmapRecordFromImage builds a
 * record from an image and the game palette, and SerializeBitmapFile lays that record out as
 * bytes. Each parse or build fills a local record and assigns the caller's record only on success.
 */
#include "core/media/bitmap_file.h"

#include "core/bytes/byte_reader.h"
#include "core/media/little_endian_append.h"
#include "core/media/pixel_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace media {
namespace {

constexpr uint16_t kBitmapMagic = 0x4D42;
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
// The largest accepted width and row count. It lets both fit the int16_t sizes that
// ImageFromBitmapRecord sets on the image.
constexpr int32_t kLargestSide = 32767;

// Reads the 14-byte file header and the 40-byte information header field by field, in file order,
// and puts the two reserved words in a scratch variable. It stops at the first field the buffer
// cannot supply and returns false, so the later fields keep their defaults.
bool ReadHeaders(core::ByteReader& cursor, BitmapFileRecord& record)
{
    uint16_t reserved = 0;
    return cursor.ReadU16(record.type) && cursor.ReadU32(record.fileSize) && cursor.ReadU16(reserved)
        && cursor.ReadU16(reserved) && cursor.ReadU32(record.pixelOffset) && cursor.ReadU32(record.headerSize)
        && cursor.ReadI32(record.width) && cursor.ReadI32(record.height) && cursor.ReadU16(record.planes)
        && cursor.ReadU16(record.bitsPerPixel) && cursor.ReadU32(record.compression)
        && cursor.ReadU32(record.imageSize) && cursor.ReadI32(record.horizontalPixelsPerMetre)
        && cursor.ReadI32(record.verticalPixelsPerMetre) && cursor.ReadU32(record.coloursUsed)
        && cursor.ReadU32(record.coloursImportant);
}

// The row count is the magnitude of height; the sign only gives row order. Widening to long long
// before llabs keeps INT32_MIN from overflowing, which matters because the size check itself calls
// this.
uint32_t RowCount(const BitmapFileRecord& record)
{
    return static_cast<uint32_t>(std::llabs(static_cast<long long>(record.height)));
}

// The padded bytes of one stored row. At 8 bits, width 5 gives 5 bytes padded to 8; at 24 bits,
// width 5 gives 15 bytes padded to 16.
size_t StrideOf(const BitmapFileRecord& record)
{
    return PaddedRowBytes(size_t(record.bitsPerPixel / 8) * size_t(record.width));
}

BitmapFileProblem ReadColourTable(std::string_view bytes, BitmapFileRecord& record)
{
    // A coloursUsed of 0 means a full 256-entry table. Counts above 256 are refused before
    // anything is sized from them.
    const uint64_t entries = record.coloursUsed == 0 ? 256 : record.coloursUsed;
    if (entries > 256)
        return BitmapFileProblem::TooManyColours;
    // The table follows the information header, whatever its size.
    const uint64_t start = uint64_t(kFileHeaderBytes) + record.headerSize;
    // The sum is done in 64 bits, so a huge headerSize cannot wrap it past the file-size test.
    if (start + entries * 4 > bytes.size())
        return BitmapFileProblem::ColourTableOutsideFile;
    const auto* first = reinterpret_cast<const uint8_t*>(bytes.data() + start);
    record.colourTable.assign(first, first + entries * 4);
    return BitmapFileProblem::None;
}

// Reads the pixel block from the header's offset. A file that ends inside
// its last row reads the missing bytes as 0; one that lacks whole rows is
// damaged.
BitmapFileProblem ReadPixelBlock(std::string_view bytes, BitmapFileRecord& record)
{
    // An offset exactly at the end of the file is accepted, and available is then 0.
    if (record.pixelOffset > bytes.size())
        return BitmapFileProblem::PixelOffsetOutsideFile;
    const uint64_t stride = StrideOf(record);
    const uint64_t needed = stride * RowCount(record);
    const uint64_t available = bytes.size() - record.pixelOffset;
    // Only a shortfall of less than one row is forgiven. With stride 12, 3 rows need 36 bytes. If
    // 30 are available, the missing 6 stay 0. If 24 are available, the missing 12 make a whole row
    // and the file is refused.
    if (needed > available && needed - available >= stride)
        return BitmapFileProblem::PixelBlockOutsideFile;
    // Allocated only after needed has been checked against the file, so its size is at most the
    // bytes left plus one row.
    record.pixelBlock.assign(size_t(needed), 0);
    if (record.compression != 0)
        return BitmapFileProblem::None; // an unknown compression leaves the block empty
    const size_t copied = size_t(std::min(needed, available));
    std::copy_n(bytes.data() + record.pixelOffset, copied, record.pixelBlock.begin());
    return BitmapFileProblem::None;
}

bool IndicesFitColourTable(const BitmapFileRecord& record)
{
    // With 256 entries every byte value is a valid index, so the scan is skipped.
    const size_t entries = record.colourTable.size() / 4;
    if (entries >= 256)
        return true;
    const size_t stride = StrideOf(record);
    const size_t width = size_t(record.width);
    for (size_t row = 0; row < RowCount(record); ++row) {
        const uint8_t* pixel = record.pixelBlock.data() + row * stride;
        // Only the first width bytes of each row are checked; the padding bytes after them may
        // hold any value.
        if (std::any_of(pixel, pixel + width, [entries](uint8_t index) { return index >= entries; }))
            return false;
    }
    return true;
}

} // namespace

std::string BitmapFileProblemText(BitmapFileProblem problem)
{
    // None gives an empty string. The return after the switch covers values outside the
    // enumeration.
    switch (problem) {
    case BitmapFileProblem::None: return {};
    case BitmapFileProblem::NotABitmap: return "Not a Windows Bitmap.";
    case BitmapFileProblem::IncompleteHeader: return "The bitmap header is incomplete or of an unsupported form.";
    case BitmapFileProblem::UnsupportedDepth: return "Unsupported bit depth. Only 8 and 24 bit bitmaps supported.";
    case BitmapFileProblem::UnsupportedSize: return "Unsupported size. Width and height must be 1 to 32767 pixels.";
    case BitmapFileProblem::TooManyColours: return "The colour table holds more than 256 colours.";
    case BitmapFileProblem::ColourTableOutsideFile: return "The colour table does not fit the file.";
    case BitmapFileProblem::UnsupportedCompressionRle4: return "Unsupported compression RLE4.";
    case BitmapFileProblem::UnsupportedCompressionRle8: return "Unsupported compression RLE8.";
    case BitmapFileProblem::PixelOffsetOutsideFile: return "The offset of the pixel data lies outside the file.";
    case BitmapFileProblem::PixelBlockOutsideFile: return "The file ends before its pixel data.";
    case BitmapFileProblem::IndexOutsideColourTable: return "The pixels use colours that are not in the colour table.";
    }
    return {};
}

BitmapFileProblem ParseBitmapFile(std::string_view bytes, BitmapFileRecord& record)
{
    BitmapFileRecord read;
    core::ByteReader cursor(bytes);
    const bool complete = ReadHeaders(cursor, read);
    // This is tested before completeness. An input shorter than 2 bytes leaves type at its
    // default, which equals the magic, so only the size test reports such input as not a bitmap.
    if (bytes.size() < 2 || read.type != kBitmapMagic)
        return BitmapFileProblem::NotABitmap;
    // headerSize may exceed 40, and only the first 40 bytes are read. Still, the whole declared
    // header must lie inside the file, because the colour table is located after it.
    if (!complete || read.headerSize < kInfoHeaderBytes || kFileHeaderBytes + uint64_t(read.headerSize) > bytes.size())
        return BitmapFileProblem::IncompleteHeader;
    if (read.bitsPerPixel != 8 && read.bitsPerPixel != 24)
        return BitmapFileProblem::UnsupportedDepth;
    // height is negative for a top-down file. RowCount takes its magnitude, so -32768 is refused
    // just as 32768 would be.
    if (read.width < 1 || read.width > kLargestSide || read.height == 0 || RowCount(read) > uint32_t(kLargestSide))
        return BitmapFileProblem::UnsupportedSize;
    // Only 8-bit files read a colour table; 24-bit records keep it empty. This runs before the
    // compression tests, so an RLE file with a bad table reports the table problem.
    if (read.bitsPerPixel == 8)
        if (const auto problem = ReadColourTable(bytes, read); problem != BitmapFileProblem::None)
            return problem;
    if (read.compression == kCompressionRle4)
        return BitmapFileProblem::UnsupportedCompressionRle4;
    if (read.compression == kCompressionRle8)
        return BitmapFileProblem::UnsupportedCompressionRle8;
    if (const auto problem = ReadPixelBlock(bytes, read); problem != BitmapFileProblem::None)
        return problem;
    // Runs after the pixel block is read, because it scans that block.
    if (read.bitsPerPixel == 8 && !IndicesFitColourTable(read))
        return BitmapFileProblem::IndexOutsideColourTable;
    record = std::move(read);
    return BitmapFileProblem::None;
}

// Expects a record that passed ParseBitmapFile, so the pixel block holds exactly stride times rows
// bytes and every row read stays in bounds.
Bitmap ImageFromBitmapRecord(const BitmapFileRecord& record, const ColourMatcher& matchColour)
{
    const size_t width = size_t(record.width);
    const size_t rows = RowCount(record);
    const size_t stride = StrideOf(record);
    const bool bottomUp = record.height > 0;
    Bitmap image;
    image.SetWidth(static_cast<int16_t>(record.width));
    // The cast keeps the value, because parsing limits both sides to 32767.
    image.SetHeight(static_cast<int16_t>(rows));

    if (record.bitsPerPixel == 8) {
        image.SetBitsPerPixel(8);
        std::vector<uint8_t> pixels(width * rows, 0);
        const size_t entries = record.colourTable.size() / 4;
        // Caches one match per index, so matchColour runs at most once per distinct index: at most
        // 256 calls, however many pixels there are.
        std::array<std::optional<uint8_t>, 256> matched;
        for (size_t y = 0; y < rows; ++y) {
            // For a bottom-up file, output row y comes from stored row rows-1-y. With 3 rows,
            // output row 0 comes from stored row 2.
            const size_t storedRow = bottomUp ? rows - 1 - y : y;
            const uint8_t* from = record.pixelBlock.data() + storedRow * stride;
            for (size_t x = 0; x < width; ++x) {
                const uint8_t index = from[x];
                // A pixel skipped here stays 0. ParseBitmapFile refuses such files before they get
                // this far.
                if (index >= entries)
                    continue;
                std::optional<uint8_t>& cached = matched[index];
                if (!cached) {
                    const uint8_t* entry = &record.colourTable[size_t(index) * 4];
                    // Table entries are stored blue, green, red, so they are reversed into Rgb's
                    // argument order.
                    cached = matchColour(Rgb(entry[2], entry[1], entry[0]));
                }
                pixels[y * width + x] = *cached;
            }
        }
        image.SetPixelArray(std::move(pixels));
        return image;
    }

    // 24 bits: kept bottom row first, as image type 4 expects.
    image.SetBitsPerPixel(24);
    // A positive height is already bottom-up, so the block is copied as it stands.
    if (bottomUp) {
        image.SetPixelArray(record.pixelBlock);
        return image;
    }
    std::vector<uint8_t> pixels(record.pixelBlock.size(), 0);
    for (size_t row = 0; row < rows; ++row)
        std::copy_n(record.pixelBlock.begin() + row * stride, stride, pixels.begin() + (rows - 1 - row) * stride);
    image.SetPixelArray(std::move(pixels));
    return image;
}

namespace {

void FillEightBitRecord(const Bitmap& image, const GamePalette& palette, BitmapFileRecord& record)
{
    const size_t width = size_t(image.Width());
    const size_t height = size_t(image.Height());
    const size_t stride = PaddedRowBytes(width);
    record.bitsPerPixel = 8;
    // 14 + 40 + 1024 = 1078, so the pixels follow the full 256-entry colour table.
    record.pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + 256 * 4;
    record.coloursUsed = 256;
    record.coloursImportant = 256;
    record.colourTable.assign(256 * 4, 0);
    for (size_t entry = 0; entry < 256; ++entry) {
        // The palette's red, green, blue become the table's blue, green, red; the reserved fourth
        // byte stays 0.
        record.colourTable[entry * 4] = palette[entry * 3 + 2];
        record.colourTable[entry * 4 + 1] = palette[entry * 3 + 1];
        record.colourTable[entry * 4 + 2] = palette[entry * 3];
    }
    const std::vector<uint8_t>& pixels = image.PixelBytes();
    record.pixelBlock.assign(stride * height, 0);
    for (size_t y = 0; y < height; ++y) {
        const size_t from = y * width;
        // A pixel array shorter than width times height stops the copy early. The remaining rows
        // stay zero.
        if (from >= pixels.size())
            break;
        const size_t count = std::min(width, pixels.size() - from);
        // Image row y, counted from the top, goes to file row height-1-y. This gives the bottom-up
        // order that a positive height declares.
        std::copy_n(pixels.begin() + from, count, record.pixelBlock.begin() + (height - 1 - y) * stride);
    }
}

void FillTwentyFourBitRecordFromWords(const Bitmap& image, BitmapFileRecord& record)
{
    const size_t width = size_t(image.Width());
    const size_t height = size_t(image.Height());
    const size_t stride = PaddedRowBytes(width * 3);
    record.bitsPerPixel = 24;
    record.pixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
    record.pixelBlock.assign(stride * height, 0);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* to = record.pixelBlock.data() + (height - 1 - y) * stride;
        for (size_t x = 0; x < width; ++x) {
            // Pixels returns red + green * 256 + blue * 65536. So colour >> 16 is blue, which is
            // written first, matching the file's blue, green, red order.
            const uint32_t colour = image.Pixels(int32_t(x), int32_t(y));
            to[3 * x] = uint8_t(colour >> 16);
            to[3 * x + 1] = uint8_t(colour >> 8);
            to[3 * x + 2] = uint8_t(colour);
        }
    }
}

void FillTwentyFourBitRecord(const Bitmap& image, BitmapFileRecord& record)
{
    record.bitsPerPixel = 24;
    record.pixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
    const std::vector<uint8_t>& pixels = image.PixelBytes();
    // Type 4 bytes are already padded bottom-up rows, so they are copied unchanged; an array that
    // falls short is zero-filled.
    record.pixelBlock.assign(PixelBytesFor(kImageType24, image.Width(), image.Height()), 0);
    std::copy_n(pixels.begin(), std::min(pixels.size(), record.pixelBlock.size()), record.pixelBlock.begin());
}

} // namespace

bool BitmapRecordFromImage(const Bitmap& image, const GamePalette& palette, BitmapFileRecord& record)
{
    // An image with no pixels is refused before any record is built.
    if (image.Width() <= 0 || image.Height() <= 0)
        return false;
    BitmapFileRecord built;
    switch (image.BitsPerPixel()) {
    case 8: FillEightBitRecord(image, palette, built); break;
    case 15:
    case 16: FillTwentyFourBitRecordFromWords(image, built); break;
    case 24: FillTwentyFourBitRecord(image, built); break;
    default: return false;
    }
    built.width = image.Width();
    built.height = image.Height();
    built.imageSize = static_cast<uint32_t>(built.pixelBlock.size());
    // For example, an 8-bit image of 5 by 2 pixels has stride 8 and a 16-byte block, so fileSize
    // is 1078 + 16 = 1094.
    built.fileSize = built.pixelOffset + built.imageSize;
    record = std::move(built);
    return true;
}

std::string SerializeBitmapFile(const BitmapFileRecord& record)
{
    std::string out;
    out.reserve(kFileHeaderBytes + kInfoHeaderBytes + record.colourTable.size() + record.pixelBlock.size());
    AppendU16(out, record.type);
    AppendU32(out, record.fileSize);
    AppendU16(out, 0);
    AppendU16(out, 0);
    AppendU32(out, record.pixelOffset);
    // The header size written is 40 whatever record.headerSize holds. The colour table therefore
    // starts at byte 54 and the pixels right after it, which is where BitmapRecordFromImage puts
    // pixelOffset.
    AppendU32(out, kInfoHeaderBytes);
    // Signed fields are written as their 32-bit two's-complement patterns.
    AppendU32(out, uint32_t(record.width));
    AppendU32(out, uint32_t(record.height));
    AppendU16(out, record.planes);
    AppendU16(out, record.bitsPerPixel);
    AppendU32(out, record.compression);
    AppendU32(out, record.imageSize);
    AppendU32(out, uint32_t(record.horizontalPixelsPerMetre));
    AppendU32(out, uint32_t(record.verticalPixelsPerMetre));
    AppendU32(out, record.coloursUsed);
    AppendU32(out, record.coloursImportant);
    out.append(reinterpret_cast<const char*>(record.colourTable.data()), record.colourTable.size());
    out.append(reinterpret_cast<const char*>(record.pixelBlock.data()), record.pixelBlock.size());
    return out;
}

} // namespace media
