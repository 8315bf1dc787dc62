/*
 * Writes and reads packed bitmaps byte by byte in little-endian order, whatever the host's order.
 * LayOutPackedDib zeroes the block, writes the header and any table, then has fillRow fill each
 * bottom-up stored row; BuildPackedDib supplies those rows. Every reader starts from ReadHeader,
 * and ReadDibPixels relies on the layout DescribeDib checks.
 */
#include "utility/packed_dib.h"

#include "utility/built_in_palette.h"
#include "utility/corvisk.h"

#include <climits>
#include <cstring>

namespace corvisk {
namespace {

constexpr int32_t kPixelsPerMetre = 3000;
constexpr size_t kFullTableEntries = 256;
// The largest side a bitmap of the tool set has; a read refuses anything beyond it.
constexpr int64_t kLargestSide = 32767;

void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t GetU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int32_t GetI32(const uint8_t* p)
{
    return static_cast<int32_t>(GetU32(p));
}

// Rows are padded to 4 bytes: 9 bytes (3 pixels at 24 bits) round to 12.
size_t RoundUpTo4(size_t n)
{
    return (n + 3) / 4 * 4;
}

struct Header {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel;
    uint32_t compression;
    uint32_t coloursUsed;
};

// Reads width at 4, height at 8, bits per pixel at 14, compression at 16 and colours used at 32. A
// header longer than 40 bytes passes if it fits in the block; its extra fields go unread.
bool ReadHeader(std::span<const uint8_t> block, Header& header)
{
    if (block.size() < kInfoHeaderSize)
        return false;
    const uint8_t* p = block.data();
    header.size = GetU32(p);
    header.width = GetI32(p + 4);
    header.height = GetI32(p + 8);
    header.bitsPerPixel = GetU16(p + 14);
    header.compression = GetU32(p + 16);
    header.coloursUsed = GetU32(p + 32);
    return header.size >= kInfoHeaderSize && header.size <= block.size();
}

// Negates in 64 bits, so INT32_MIN gives 2147483648 instead of overflowing.
int64_t RowCount(const Header& header)
{
    return header.height < 0 ? -int64_t{header.height} : int64_t{header.height};
}

// At least one pixel each way; callers learn of a larger one than they take.
bool HasPixels(const Header& header)
{
    // INT32_MIN is refused here, not only by the size limit, because ReadDibInfo uses this check
    // alone and negates the height in 32 bits.
    return header.width >= 1 && RowCount(header) >= 1 && header.height != INT32_MIN;
}

// A width of 1 to 32767 and a height of that size either way up.
bool HasReadableSize(const Header& header)
{
    return HasPixels(header) && header.width <= kLargestSide && RowCount(header) <= kLargestSide;
}

// The positive height marks the rows as stored bottom-up; the colours-used count is 256 only for 8
// bits.
void WriteHeader(uint8_t* p, int bitsPerPixel, int width, int height, uint32_t imageSize)
{
    PutU32(p, kInfoHeaderSize);
    PutU32(p + 4, static_cast<uint32_t>(width));
    PutU32(p + 8, static_cast<uint32_t>(height));
    PutU16(p + 12, 1);
    PutU16(p + 14, static_cast<uint16_t>(bitsPerPixel));
    PutU32(p + 16, 0);
    PutU32(p + 20, imageSize);
    PutU32(p + 24, kPixelsPerMetre);
    PutU32(p + 28, kPixelsPerMetre);
    PutU32(p + 32, bitsPerPixel == 8 ? kFullTableEntries : 0);
    PutU32(p + 36, 0);
}

const uint8_t* BuiltInColourTable()
{
    static_assert(sizeof(Palette) == kColourTableSize);
    return reinterpret_cast<const uint8_t*>(BuiltInPalette().data());
}

// A 16-bit word as the three bytes of a 24-bit pixel.
void WidenWord(int imageType, uint16_t v, uint8_t* out)
{
    // Blue is the low five bits times 8, so 31 becomes 248. 555 takes green from bits 5-9 and red
    // from 10-14, while 565 has six green bits times 4 (63 gives 252) and red in 11-15.
    out[0] = static_cast<uint8_t>((v & 31) << 3);
    if (imageType == kImage555) {
        out[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
        out[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
    } else {
        out[1] = static_cast<uint8_t>(((v >> 5) & 63) << 2);
        out[2] = static_cast<uint8_t>(((v >> 11) & 31) << 3);
    }
}

} // namespace

std::optional<DibBlock> LayOutPackedDib(int bitsPerPixel, int width, int height, const uint8_t* colourTable,
                                        const std::function<void(int imageRow, uint8_t* storedRow)>& fillRow)
{
    if (width <= 0 || height <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24))
        return std::nullopt;
    // Example: width 5 at 24 bits is 15 bytes, stored in 16.
    const size_t stride = RoundUpTo4(static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel / 8));
    const uint64_t imageSize = uint64_t{stride} * static_cast<uint64_t>(height);
    // Keeps the whole block within INT32_MAX bytes, so imageSize fits the header's 32-bit field.
    if (imageSize > INT32_MAX - kInfoHeaderSize - kColourTableSize)
        return std::nullopt;
    DibBlock block;
    try {
        // Zero-filled, so padding and the trailing 1024 bytes of a 24-bit block stay zero; a
        // failed allocation gives nothing instead of throwing.
        block.assign(kInfoHeaderSize + imageSize + kColourTableSize, 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    WriteHeader(block.data(), bitsPerPixel, width, height, static_cast<uint32_t>(imageSize));
    size_t rowsAt = kInfoHeaderSize;
    if (bitsPerPixel == 8) {
        std::memcpy(block.data() + kInfoHeaderSize, colourTable, kColourTableSize);
        rowsAt += kColourTableSize;
    }
    // Image row y goes to stored row height - 1 - y: with height 3, the top row is stored last.
    for (int y = 0; y < height; ++y)
        fillRow(y, block.data() + rowsAt + static_cast<size_t>(height - 1 - y) * stride);
    return block;
}

std::optional<DibBlock> BuildPackedDib(int imageType, int width, int height, const uint8_t* pixels)
{
    if (!pixels)
        return std::nullopt;
    if (imageType == kImagePaletted) {
        const size_t rowBytes = static_cast<size_t>(width);
        return LayOutPackedDib(8, width, height, BuiltInColourTable(), [&](int y, uint8_t* out) {
            std::memcpy(out, pixels + static_cast<size_t>(y) * rowBytes, rowBytes);
        });
    }
    if (imageType == kImage555 || imageType == kImage565) {
        const size_t rowBytes = static_cast<size_t>(width) * 2;
        return LayOutPackedDib(24, width, height, nullptr, [&](int y, uint8_t* out) {
            const uint8_t* in = pixels + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < width; ++x, in += 2, out += 3)
                WidenWord(imageType, GetU16(in), out);
        });
    }
    return std::nullopt;
}

bool DescribeDib(std::span<const uint8_t> block, DibLayout& layout)
{
    Header header{};
    if (!ReadHeader(block, header) || header.compression != 0 || !HasReadableSize(header))
        return false;
    const int bits = header.bitsPerPixel;
    size_t pixelOffset = header.size;
    if (bits == 8) {
        // An 8-bit bitmap needs exactly the 40-byte header and 0 or 256 colours used, so its table
        // sits at 40 and its pixels at 1064; other depths start right after a header of any size.
        if (header.size != kInfoHeaderSize || (header.coloursUsed != 0 && header.coloursUsed != kFullTableEntries))
            return false;
        pixelOffset = kInfoHeaderSize + kColourTableSize;
    } else if (bits != 16 && bits != 24 && bits != 32) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(bits / 8) * static_cast<size_t>(header.width);
    const size_t stride = RoundUpTo4(rowBytes);
    const uint64_t rows = static_cast<uint64_t>(header.height < 0 ? -int64_t{header.height} : header.height);
    // pixelOffset is checked first so the subtraction cannot wrap, and the product is taken in 64
    // bits.
    if (pixelOffset > block.size() || uint64_t{stride} * rows > block.size() - pixelOffset)
        return false;
    layout.width = header.width;
    layout.height = header.height;
    layout.bitsPerPixel = bits;
    layout.headerSize = header.size;
    layout.pixelOffset = pixelOffset;
    layout.rowBytes = rowBytes;
    layout.stride = stride;
    return true;
}

bool ReadDibInfo(std::span<const uint8_t> block, int16_t& bitsPerPixel, int32_t& width, int32_t& height)
{
    Header header{};
    if (!ReadHeader(block, header) || !HasPixels(header))
        return false;
    bitsPerPixel = static_cast<int16_t>(header.bitsPerPixel == 8 ? 24 : header.bitsPerPixel);
    width = header.width;
    // The negation stays in range because HasPixels refused INT32_MIN.
    height = header.height < 0 ? -header.height : header.height;
    return true;
}

bool ReadDibPalette(std::span<const uint8_t> block, uint8_t* destination)
{
    Header header{};
    if (!ReadHeader(block, header))
        return false;
    uint64_t entries = header.coloursUsed;
    // Without a count, the depth decides: 4 bits give 16 entries (64 bytes), and above 8 bits the
    // read fails.
    if (entries == 0) {
        if (header.bitsPerPixel > 8)
            return false;
        entries = uint64_t{1} << header.bitsPerPixel;
    }
    if (entries > kFullTableEntries || header.size + entries * 4 > block.size())
        return false;
    std::memcpy(destination, block.data() + header.size, static_cast<size_t>(entries * 4));
    return true;
}

bool ReadDibPixels(std::span<const uint8_t> block, uint8_t* destination)
{
    DibLayout layout;
    if (!DescribeDib(block, layout))
        return false;
    const uint8_t* rows = block.data() + layout.pixelOffset;
    // Loops to the stored height, so a negative (top-down) height copies no rows.
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* in = rows + static_cast<size_t>(y) * layout.stride;
        if (layout.bitsPerPixel == 8) {
            // DescribeDib fixed an 8-bit header at 40 bytes, so the table starts there; each entry
            // is blue, green, red, 0, and the first three are copied.
            const uint8_t* table = block.data() + kInfoHeaderSize;
            for (int x = 0; x < layout.width; ++x, destination += 3) {
                const uint8_t* entry = table + size_t{in[x]} * 4;
                destination[0] = entry[0];
                destination[1] = entry[1];
                destination[2] = entry[2];
            }
        } else {
            // Only rowBytes of each stride are copied, so output rows are packed: width 5 at 24
            // bits copies 15 of 16 bytes.
            std::memcpy(destination, in, layout.rowBytes);
            destination += layout.rowBytes;
        }
    }
    return true;
}

} // namespace corvisk
