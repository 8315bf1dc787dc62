/*
 * Sorts file names by their last three characters, lower-cased as CP1252 text.
 */
#include "object_file_names.h"

#include "platform/cp1252.h"

namespace document {

std::string LowerCaseEnding(std::string_view fileName)
{
    // A name shorter than three characters is taken whole, so it matches none of the three-letter
    // endings.
    return platform::Cp1252LowerCase(fileName.size() < 3 ? fileName : fileName.substr(fileName.size() - 3));
}

bool KeepsScriptsAsEdited(std::string_view fileName)
{
    return LowerCaseEnding(fileName) == "zep";
}

bool IsPictureFileName(std::string_view fileName)
{
    const std::string kind = LowerCaseEnding(fileName);
    return kind == "spr" || kind == "s16" || kind == "bmp";
}

} // namespace document
