#pragma once

#include <optional>
#include <string>

namespace platform {

// While a prefix's wineserver runs, it holds the prefix's registry: what Wine's
// programs write reaches the files only when the server saves them, in its own
// time. These ask the server itself.

// Whether the wineserver of the prefix folder runs (for this user).
bool WineServerRuns(const std::string& prefix);

// HKEY_CURRENT_USER\Software as the running Wine holds it, in the form that
// Wine's "reg export" writes (ParseExportedRegistryKey reads it); nothing when
// Wine could not be asked. Waits at most timeoutMilliseconds.
std::optional<std::string> ExportUserSoftwareThroughWine(int timeoutMilliseconds);

} // namespace platform
