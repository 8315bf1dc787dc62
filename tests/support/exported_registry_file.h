#pragma once

// The bytes of a file that Wine's "reg export" writes: UTF-16 in little-endian
// order after its byte order mark.
#include <string>
#include <string_view>

namespace testsupport {

inline std::string ExportedRegistryFile(std::u16string_view text)
{
    std::string bytes = "\xff\xfe";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xff));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

} // namespace testsupport
