#pragma once

#include "required_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace document {

// A sound or sprite file carried inside a Creatures 2 object file.
struct EmbeddedFile {
    std::int16_t Kind = kFileKindSprite;
    std::int32_t KeptValue = 0; // read and written back unchanged; 0 for a file added here
    std::string Name;
    std::vector<std::uint8_t> Data;

    // The stored length field; the readers and writers keep it equal to Data's size.
    std::int32_t Length() const { return static_cast<std::int32_t>(Data.size()); }

    bool operator==(const EmbeddedFile&) const = default;
};

} // namespace document
