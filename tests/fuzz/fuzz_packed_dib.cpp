// Any block on the clipboard is either refused by the bitmap readers or read
// within its bounds and those of the pixels its header promises.
#include "utility/packed_dib.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> block(data, size);
    int16_t bitsPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    if (corvisk::ReadDibInfo(block, bitsPerPixel, width, height) && (width < 1 || height < 1))
        std::abort();

    std::vector<uint8_t> palette(corvisk::kColourTableSize);
    corvisk::ReadDibPalette(block, palette.data());

    corvisk::DibLayout layout;
    if (!corvisk::DescribeDib(block, layout))
        return 0;
    if (layout.width < 1 || layout.width > 32767 || layout.height == 0 || layout.height > 32767 ||
        layout.height < -32767)
        std::abort();
    // The pixel read gives every row without gaps, 8-bit pixels as three bytes.
    const size_t pixelBytes = layout.bitsPerPixel == 8 ? 3 : static_cast<size_t>(layout.bitsPerPixel / 8);
    const size_t rows = layout.height > 0 ? static_cast<size_t>(layout.height) : 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(layout.width) * pixelBytes * rows);
    if (!corvisk::ReadDibPixels(block, pixels.data()))
        std::abort();
    return 0;
}
