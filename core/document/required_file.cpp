/*
 * Only a name ending in "wav", in any case, counts as a sound.
 */
#include "required_file.h"

#include "object_file_names.h"

namespace document {

std::int16_t FileKindForName(std::string_view name)
{
    return LowerCaseEnding(name) == "wav" ? kFileKindSound : kFileKindSprite;
}

} // namespace document
