#pragma once

#include "platform/registry_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The values of one key of a Wine registry file's bytes; keyPath is relative
// to the file's root, names compare without regard to case. Strings (plain and
// str(2)) and dword values are read; other kinds are skipped. A file that does
// not parse reads as having no key.
std::optional<std::vector<NamedRegistryValue>> ParseWineRegistryKey(std::string_view bytes,
                                                                    const std::string& keyPath);

// The same from what Wine's "reg export" writes (UTF-16, a key's full name
// such as "HKEY_CURRENT_USER\Software\x" in its brackets).
std::optional<std::vector<NamedRegistryValue>> ParseExportedRegistryKey(std::string_view bytes,
                                                                        const std::string& keyName);

// What the "#arch=" line before a Wine registry file's first key says the
// prefix is ("win32", "win64"); nothing where the file has no such line.
std::optional<std::string> WineRegistryArchitecture(std::string_view bytes);

// Key names split at backslashes, empty names skipped, folded to lower case.
std::vector<std::string> FoldedKeyNames(std::string_view keyPath);

} // namespace platform
