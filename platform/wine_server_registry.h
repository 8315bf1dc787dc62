#pragma once

#include <optional>
#include <string>

namespace platform {

// While a prefix's wineserver runs, it holds the prefix's registry: what Wine's
// programs write reaches the files only when the server saves them, in its own
// time. These ask the server itself.

// Whether the wineserver of the prefix folder runs (for this user).
bool WineServerRuns(const std::string& prefix);

// root\Software ("HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE") as the running
// Wine holds it, in the form that Wine's "reg export" writes
// (ParseExportedRegistryKey reads it); nothing when Wine could not be asked,
// and problem says why. Waits at most timeoutMilliseconds.
std::optional<std::string> ExportSoftwareThroughWine(const std::string& root, int timeoutMilliseconds,
                                                     std::string& problem);

} // namespace platform
