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

// What a reader names where what the file holds would need more memory than
// its size allows (ReadBudget).
inline constexpr const char* kAgents = "the agents";
inline constexpr const char* kEventScripts = "an agent's event scripts";
inline constexpr const char* kRequiredFiles = "an agent's required files";
inline constexpr const char* kEmbeddedFiles = "the embedded files";
inline constexpr const char* kPictures = "the pictures";
inline constexpr const char* kTexts = "the texts";
inline constexpr const char* kScripts = "the scripts";

} // namespace document
