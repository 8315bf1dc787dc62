/*
 * Draws raw 8- or 16-bit pixel buffers through a QPainter passed as an opaque device context.
 * RawPixelsAsImage copies the caller's gapless rows into a QImage of the matching format. The two
 * draw calls drop unknown types and empty sizes without a message and hand the rest to
 * DrawOrReport, which checks the painter, builds the image and draws it.
 */
#include "utility/qt/raw_drawing.h"

#include "utility/built_in_palette.h"
#include "utility/corvisk.h"

#include "platform/message_box.h"

#include <QPainter>

#include <cstring>
#include <string>

namespace corvisk {
namespace {

// The platform's error numbers that a failed draw reports.
constexpr unsigned long kErrorInvalidHandle = 6;
constexpr unsigned long kErrorNotEnoughMemory = 8;

// Built on first call and kept, so every later paletted image reuses one list.
const QList<QRgb>& PaletteColours()
{
    static const QList<QRgb> colours = [] {
        QList<QRgb> list;
        for (const PaletteEntry& entry : BuiltInPalette())
            list.append(qRgb(entry.red, entry.green, entry.blue));
        return list;
    }();
    return colours;
}

// Format_Invalid marks any type the drawing calls refuse.
QImage::Format FormatOf(int imageType)
{
    switch (imageType) {
    case kImagePaletted:
        return QImage::Format_Indexed8;
    case kImage555:
        return QImage::Format_RGB555;
    case kImage565:
        return QImage::Format_RGB16;
    default:
        return QImage::Format_Invalid;
    }
}

void ReportFailedDraw(const char* call, unsigned long errorNumber)
{
    platform::ShowMessageBox("An error occurred while calling " + std::string(call) + ": " +
                                 std::to_string(errorNumber),
                             "Corvisk", platform::MessageIcon::Exclamation);
}

// Inputs failing here draw nothing and show no message, so a message box only ever reports a bad
// painter or an image that could not be made.
bool CanDraw(int imageType, int width, int height, const uint8_t* pixels)
{
    return FormatOf(imageType) != QImage::Format_Invalid && width > 0 && height > 0 && pixels;
}

// Draws the pixels as an image with draw(painter, image), or reports why not.
template <typename Draw>
void DrawOrReport(const char* call, void* deviceContext, int imageType, int width, int height, const uint8_t* pixels,
                  Draw draw)
{
    auto* painter = static_cast<QPainter*>(deviceContext);
    if (!painter || !painter->isActive()) {
        ReportFailedDraw(call, kErrorInvalidHandle);
        return;
    }
    const QImage image = RawPixelsAsImage(imageType, width, height, pixels);
    // CanDraw already passed with these same arguments, so a null image here means the allocation
    // failed.
    if (image.isNull()) {
        ReportFailedDraw(call, kErrorNotEnoughMemory);
        return;
    }
    draw(*painter, image);
}

} // namespace

QImage RawPixelsAsImage(int imageType, int width, int height, const uint8_t* pixels)
{
    if (!CanDraw(imageType, width, height, pixels))
        return {};
    QImage image(width, height, FormatOf(imageType));
    if (image.isNull())
        return {};
    // QImage pads rows to 4 bytes: a 4-pixel paletted row (4 bytes) copies in one block, while a
    // 3-pixel one (3 against 4) or a 3-pixel 16-bit one (6 against 8) goes row by row.
    const size_t rowBytes = static_cast<size_t>(width) * (imageType == kImagePaletted ? 1 : 2);
    if (static_cast<size_t>(image.bytesPerLine()) == rowBytes) {
        std::memcpy(image.bits(), pixels, rowBytes * static_cast<size_t>(height));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), pixels + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    if (imageType == kImagePaletted)
        image.setColorTable(PaletteColours());
    return image;
}

void DrawRawPixels(void* deviceContext, int x, int y, int imageType, int width, int height, const uint8_t* pixels)
{
    // Only the low byte selects the type, so 0x102 is handled as 0x02.
    imageType &= 0xFF;
    if (!CanDraw(imageType, width, height, pixels))
        return;
    DrawOrReport("SetDIBitsToDevice", deviceContext, imageType, width, height, pixels,
                 [&](QPainter& painter, const QImage& image) { painter.drawImage(QPoint(x, y), image); });
}

void StretchRawPixels(void* deviceContext, int x, int y, int destinationWidth, int destinationHeight, int imageType,
                      int sourceWidth, int sourceHeight, const uint8_t* pixels)
{
    imageType &= 0xFF;
    if (!CanDraw(imageType, sourceWidth, sourceHeight, pixels) || destinationWidth <= 0 || destinationHeight <= 0)
        return;
    DrawOrReport("StretchDIBits", deviceContext, imageType, sourceWidth, sourceHeight, pixels,
                 [&](QPainter& painter, const QImage& image) {
                     painter.drawImage(QRect(x, y, destinationWidth, destinationHeight), image);
                 });
}

} // namespace corvisk
