#pragma once

namespace document {

// Reasons why a reader refuses a file; shown after the file's name.
inline constexpr const char* kEndsInsideField = "the file ends inside a field";
inline constexpr const char* kNegativeCount = "a count or length is negative";
inline constexpr const char* kPictureSizeOutOfRange = "a picture's width or height is out of range";
inline constexpr const char* kPictureBeyondEnd = "a picture is larger than the rest of the file";
inline constexpr const char* kTextWithoutEnd = "a text has no zero byte at its end";
inline constexpr const char* kChunkSizeOutOfRange = "a chunk's size is larger than the rest of the file";
inline constexpr const char* kEmbeddedFileBeyondEnd = "an embedded file is larger than the rest of the file";

} // namespace document
