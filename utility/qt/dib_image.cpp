/*
 * Converts between packed DIB blocks and QImage for the clipboard. To read a block, DescribeDib
 * gives the layout and the rows are copied into a QImage of the matching format, flipped when
 * stored bottom-up. 8-bit images get the 256-colour table, and 32-bit pixels are made opaque. To
 * write, alpha is first folded into the colours; 8-bit indexed images keep their palette, all
 * others become 24-bit BGR, and LayOutPackedDib builds the block.
 */
#include "utility/qt/dib_image.h"

#include <cstring>

namespace corvisk {
namespace {

QImage::Format ImageFormatOf(int bitsPerPixel)
{
    // 16-bit blocks are read as 555, and 24-bit rows store blue, green, red as Format_BGR888 does.
    // Any other depth gives an invalid format, so ImageFromPackedDib returns a null image.
    switch (bitsPerPixel) {
    case 8:
        return QImage::Format_Indexed8;
    case 16:
        return QImage::Format_RGB555;
    case 24:
        return QImage::Format_BGR888;
    case 32:
        return QImage::Format_RGB32;
    default:
        return QImage::Format_Invalid;
    }
}

QList<QRgb> ColourTableOf(std::span<const uint8_t> block)
{
    QList<QRgb> colours;
    colours.reserve(256);
    // The table follows the info header at 4 bytes per entry, blue, green, red, with the fourth
    // byte ignored; all 256 entries are read.
    const uint8_t* entry = block.data() + kInfoHeaderSize;
    for (int i = 0; i < 256; ++i, entry += 4)
        colours.append(qRgb(entry[2], entry[1], entry[0]));
    return colours;
}

// Gives every pixel of a 32-bit image the colour change makes of it.
template <typename Change>
void ChangeEachPixel(QImage& image, Change change)
{
    for (int y = 0; y < image.height(); ++y) {
        // Valid only for 32-bit formats, where a scan line is an array of QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = change(line[x]);
    }
}

// Bitmaps leave the fourth byte of 32-bit pixels undefined; Qt wants it opaque.
void MakeOpaque(QImage& image)
{
    ChangeEachPixel(image, [](QRgb colour) { return colour | 0xFF000000u; });
}

// A pixel at least this opaque keeps its colour as if it were opaque; a more
// transparent one becomes black, which the games draw as transparent.
constexpr int kOpaqueFrom = 128;

QRgb WithoutAlpha(QRgb colour)
{
    // Alpha 127 turns black; alpha 128 keeps its colour at alpha 255.
    return qAlpha(colour) < kOpaqueFrom ? qRgb(0, 0, 0) : (colour | 0xFF000000u);
}

// Bitmaps have no alpha: an image that has one leaves it in its colours.
QImage OpaqueImage(const QImage& image)
{
    if (image.format() == QImage::Format_Indexed8) {
        QImage opaque = image;
        // Indexed images change only their colour table; the pixel indices stay as they are.
        QList<QRgb> colours = opaque.colorTable();
        for (QRgb& colour : colours)
            colour = WithoutAlpha(colour);
        opaque.setColorTable(colours);
        return opaque;
    }
    if (!image.hasAlphaChannel())
        return image;
    // ARGB32 holds unpremultiplied values, so a pixel that is opaque enough keeps its straight
    // colour.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32);
    ChangeEachPixel(opaque, WithoutAlpha);
    return opaque;
}

} // namespace

QImage ImageFromPackedDib(std::span<const uint8_t> block)
{
    DibLayout layout;
    if (!DescribeDib(block, layout) || layout.width == 0 || layout.height == 0)
        return {};
    // A positive height means the first stored row is the bottom one; a negative one is top-down,
    // so -10 gives 10 rows in stored order.
    const bool bottomUp = layout.height > 0;
    const int rows = bottomUp ? layout.height : -layout.height;
    QImage image(layout.width, rows, ImageFormatOf(layout.bitsPerPixel));
    if (image.isNull())
        return {};
    const uint8_t* stored = block.data() + layout.pixelOffset;
    for (int y = 0; y < rows; ++y) {
        const int imageRow = bottomUp ? rows - 1 - y : y;
        // Copies rowBytes of each row but steps the source by stride, skipping the stored padding.
        std::memcpy(image.scanLine(imageRow), stored + static_cast<size_t>(y) * layout.stride, layout.rowBytes);
    }
    if (layout.bitsPerPixel == 8)
        image.setColorTable(ColourTableOf(block));
    if (layout.bitsPerPixel == 32)
        MakeOpaque(image);
    return image;
}

std::optional<DibBlock> PackedDibFromImage(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    const QImage image = OpaqueImage(source);
    if (image.format() == QImage::Format_Indexed8) {
        uint8_t table[kColourTableSize] = {};
        const QList<QRgb> colours = image.colorTable();
        // Table entries beyond the image's own colours stay zero.
        for (qsizetype i = 0; i < colours.size() && i < 256; ++i) {
            table[i * 4] = static_cast<uint8_t>(qBlue(colours[i]));
            table[i * 4 + 1] = static_cast<uint8_t>(qGreen(colours[i]));
            table[i * 4 + 2] = static_cast<uint8_t>(qRed(colours[i]));
        }
        return LayOutPackedDib(8, image.width(), image.height(), table, [&](int y, uint8_t* out) {
            std::memcpy(out, image.constScanLine(y), static_cast<size_t>(image.width()));
        });
    }
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull())
        return std::nullopt;
    // Copies only the pixel bytes of each line, not QImage's own line padding.
    const size_t rowBytes = static_cast<size_t>(bgr.width()) * 3;
    return LayOutPackedDib(24, bgr.width(), bgr.height(), nullptr,
                           [&](int y, uint8_t* out) { std::memcpy(out, bgr.constScanLine(y), rowBytes); });
}

} // namespace corvisk
