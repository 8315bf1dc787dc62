#pragma once

#include "core/media/bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// The two sprite files of the games, all numbers little-endian:
//   SPR: count (signed 16-bit), count table entries of offset (32-bit, from the
//        start of the file), width and height (signed 16-bit), then the images'
//        palette indices, top row first.
//   S16: pixel format flags (32-bit: 0 = 5-5-5, 1 = 5-6-5), then as SPR with
//        16-bit words for pixels.

inline constexpr uint32_t kS16Format555 = 0;
inline constexpr uint32_t kS16Format565 = 1;

enum class SpriteFileProblem {
    None,
    NoImages,           // a count of 0 or less: refused without a message
    UnknownPixelFormat, // S16 flags other than 0 and 1
    TableOutsideFile,
    ImageWithoutSize,
    ImageOutsideFile,
    TooMuchPixelData,
};

// The reason shown after "Error reading file '<file>':" and two line breaks.
std::string SpriteFileProblemText(SpriteFileProblem problem);

// Reads the images from where their table entries point; pixel data that runs
// past the end of the file reads as 0. Offsets must lie inside the file, sizes
// must be positive, and all images together may need at most a small multiple
// of the file's size, so no file makes the reader allocate without bound.
SpriteFileProblem ParseSprFile(std::string_view bytes, std::vector<Bitmap>& images);
// The images have 15 bits per pixel for flags 0 and 16 for flags 1.
SpriteFileProblem ParseS16File(std::string_view bytes, uint32_t& pixelFormat, std::vector<Bitmap>& images);

// The file's bytes with the images packed in order behind the table; each
// image stores exactly Width x Height pixels. Nothing when an offset would not
// fit 32 bits or there are more images than the count can hold.
std::optional<std::string> SerializeSprFile(const std::vector<std::shared_ptr<Bitmap>>& images);
std::optional<std::string> SerializeS16File(uint32_t pixelFormat, const std::vector<std::shared_ptr<Bitmap>>& images);

} // namespace media
