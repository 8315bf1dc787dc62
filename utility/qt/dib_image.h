#pragma once

#include "utility/packed_dib.h"

#include <QImage>

#include <optional>
#include <span>

namespace corvisk {

// The clipboard carries images as QImage; the library's callers speak packed
// bitmaps. These turn one into the other.

// A null image for a block that is not a bitmap the readers describe.
QImage ImageFromPackedDib(std::span<const uint8_t> block);

// 8 bits with the image's own colour table (filled up to 256 entries) for an
// indexed image, else 24 bits. A pixel or table colour less than half opaque
// becomes black, the games' transparent colour; the others lose their alpha.
std::optional<DibBlock> PackedDibFromImage(const QImage& image);

} // namespace corvisk
