#pragma once

#include "core/media/bitmap.h"
#include "required_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace document {

// One Creatures 2 agent. The defaults are those of a new agent; the fields
// are in the order of the file's "agnt" chunk. Scripts are held in their
// multi-line form.
struct Agent {
    std::int16_t InjectionAmount = -1;
    std::int32_t KeptValue1 = 0;
    std::int32_t InjectionDelay = 0; // seconds
    // The date after which the game no longer injects the agent; 0, 0, 0 for none.
    std::uint8_t ExpiryDay = 0;
    std::uint8_t ExpiryMonth = 0;
    std::int16_t ExpiryYear = 0;
    std::int32_t KeptValue2 = 0;
    std::int32_t KeptValue3 = 0;
    std::int32_t KeptValue4 = 0;
    std::string Name = "New Agent";
    std::string Description;
    std::string InstallScript;
    std::string RemoverScript;
    std::vector<std::string> EventScripts;
    std::vector<RequiredFile> RequiredFileList;
    media::Bitmap Picture; // 16-bit 5-6-5 once it holds pixels

    bool operator==(const Agent&) const = default;
};

} // namespace document
