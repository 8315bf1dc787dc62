#pragma once

#include <string>
#include <string_view>

namespace document {

// The last three characters of a file name, lower-cased ("cob", "rcb", "zep").
std::string LowerCaseEnding(std::string_view fileName);

// ".zep" documents keep their scripts as edited; every other ending stores
// them in the games' one-line form.
bool KeepsScriptsAsEdited(std::string_view fileName);

// The document's picture goes to and from files ending in "spr", "s16" and
// "bmp"; a name with any other ending names no picture file.
bool IsPictureFileName(std::string_view fileName);

} // namespace document
