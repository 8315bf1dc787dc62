#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace document {

// Kinds of the files an agent needs and of the files a document carries.
enum FileKind : std::int16_t {
    kFileKindSprite = 0, // ".s16"
    kFileKindSound = 1,  // ".wav"
};

// The kind by the last three characters of a name: "wav" in any case is a
// sound, everything else a sprite.
std::int16_t FileKindForName(std::string_view name);

// A file an agent needs in the game's folders.
struct RequiredFile {
    std::int16_t Kind = kFileKindSprite;
    std::string FileName;

    bool operator==(const RequiredFile&) const = default;
};

} // namespace document
