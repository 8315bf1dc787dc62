#pragma once

#include <QImage>

#include <cstdint>

class QPainter;

namespace corvisk {

// Raw pixels of ImageType 1-3 (top-down rows without gaps) as an image whose
// rows are padded to 4 bytes; 8-bit pixels take the built-in palette's
// colours. A null image for any other type or a size below 1.
QImage RawPixelsAsImage(int imageType, int width, int height, const uint8_t* pixels);

// The device context is a QPainter*. A failed draw shows a message box
// titled "Corvisk" naming the call and an error number; an unknown type or an
// empty image draws nothing.
void DrawRawPixels(void* deviceContext, int x, int y, int imageType, int width, int height, const uint8_t* pixels);
void StretchRawPixels(void* deviceContext, int x, int y, int destinationWidth, int destinationHeight, int imageType,
                      int sourceWidth, int sourceHeight, const uint8_t* pixels);

} // namespace corvisk
