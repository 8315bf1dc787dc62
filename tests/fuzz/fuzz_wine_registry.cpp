// Feeds arbitrary bytes to the readers of a Wine prefix's registry file and
// of what Wine's "reg export" writes, asking each for a game's key.
#include "platform/cp1252.h"
#include "platform/wine_registry_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool IsUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        if (!platform::NextUtf8Character(text, at))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)platform::ParseWineRegistryKey(bytes, "Software\\Millennium Interactive\\Creatures\\1.0");
    const auto exported =
        platform::ParseExportedRegistryKey(bytes, "HKEY_CURRENT_USER\\Software\\Millennium Interactive\\Creatures\\1.0");
    if (!exported)
        return 0;
    for (const auto& value : *exported) {
        const auto* text = std::get_if<std::string>(&value.value);
        if (!IsUtf8(value.name) || (text != nullptr && !IsUtf8(*text)))
            __builtin_trap(); // UTF-16 always reads as UTF-8
    }
    return 0;
}
