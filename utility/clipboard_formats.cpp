/*
 * Maps clipboard format names to ids in one process-wide registry that holds both directions,
 * keyed by the lower-cased name. A new name's id is its FNV-1a hash folded into 0xC000-0xFFFF. The
 * search then steps on, wrapping, past ids already taken, so a name gets the same id in each
 * process unless another name took that id first. ClipboardMimeType makes a registered id's MIME
 * type from its percent-encoded name, and an unknown id's from its number.
 */
#include "utility/clipboard_formats.h"

#include <cstdio>
#include <map>

namespace corvisk {
namespace {

struct Registry {
    // Keyed by the lowered name, so "PNG" and "png" give one id.
    std::map<std::string, uint32_t> idByName; // names in lower case
    std::map<uint32_t, std::string> nameById;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

std::string Lowered(std::string_view name)
{
    std::string lowered(name);
    // Only ASCII A-Z is lowered; other bytes stay as they are.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

uint32_t Fnv1a(std::string_view text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Keeps MIME types plain ASCII whatever bytes the name holds.
std::string PercentEncoded(std::string_view text)
{
    std::string encoded;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            char escaped[4];
            // Any other byte becomes three characters, such as a space becoming "%20"; with the
            // terminating zero that fills the 4-byte buffer.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            encoded += escaped;
        }
    }
    return encoded;
}

} // namespace

uint32_t RegisterClipboardFormat(std::string_view name)
{
    if (name.empty())
        return 0;
    Registry& registry = TheRegistry();
    const std::string key = Lowered(name);
    if (auto found = registry.idByName.find(key); found != registry.idByName.end())
        return found->second;
    // 0xFFFF - 0xC000 + 1 = 16384 ids.
    constexpr uint32_t range = kLastRegisteredFormat - kFirstRegisteredFormat + 1;
    uint32_t id = kFirstRegisteredFormat + Fnv1a(key) % range;
    // Two names of one process never share an id.
    while (registry.nameById.count(id))
        id = id == kLastRegisteredFormat ? kFirstRegisteredFormat : id + 1;
    registry.idByName.emplace(key, id);
    registry.nameById.emplace(id, key);
    return id;
}

std::string ClipboardMimeType(uint32_t format)
{
    const Registry& registry = TheRegistry();
    if (auto found = registry.nameById.find(format); found != registry.nameById.end())
        return "application/x-drovane-clipboard." + PercentEncoded(found->second);
    return "application/x-drovane-clipboard-id." + std::to_string(format);
}

} // namespace corvisk
