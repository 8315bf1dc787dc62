#pragma once

#include "core/media/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frambly {

// The most images a sprite file holds (its count is a 16-bit number).
inline constexpr int32_t kMostImagesInSprite = 32767;

// The private clipboard block of the images that Copy puts on the clipboard
// under the name "FramblyImages": a 32-bit count, then per image its depth
// (1 byte: 8, 15 or 16), width and height (16 bits each), the pixel byte count
// N (32 bits) and N bytes of top-down pixels without padding. Little-endian.

// The bytes of a block, read in order.
class BlockSource {
public:
    virtual ~BlockSource() = default;
    // False when fewer bytes remain than asked for.
    virtual bool Read(void* destination, size_t byteCount) = 0;
    // True when no byte is left after what was read.
    virtual bool AtEnd() = 0;
};

class MemoryBlockSource : public BlockSource {
public:
    explicit MemoryBlockSource(std::string_view bytes) : bytes_(bytes) {}
    bool Read(void* destination, size_t byteCount) override;
    bool AtEnd() override { return offset_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t offset_ = 0;
};

// The block of the given images in their order; nothing when an image cannot
// make a valid record (another depth, a side below 1, or pixel bytes that do
// not match its size), or when there are no images or more than a sprite holds.
std::optional<std::string> EncodeImagesBlock(const std::vector<const media::Bitmap*>& images);

// The images of a block, read and checked whole: a count from 1 to 32767,
// depths 8, 15 or 16, sides of at least 1, pixel byte counts that match the
// sides, and not one byte more or less than the records need. Nothing when any
// of it fails. Pixels are read in pieces, so a count that lies costs no more
// memory than the block really holds.
std::optional<std::vector<media::Bitmap>> DecodeImagesBlock(BlockSource& source);
std::optional<std::vector<media::Bitmap>> DecodeImagesBlock(std::string_view block);

} // namespace frambly
