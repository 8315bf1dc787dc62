#pragma once

#include "platform/registry_store.h"
#include "platform/wine_registry_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The games run under Wine and write their keys into the Wine prefix's
// registry files (system.reg, the HKEY_LOCAL_MACHINE part, and user.reg, the
// HKEY_CURRENT_USER part). These read them, read only; the user's values are
// written through Wine's own reg program, so that Wine keeps them, never into
// the files.

// $WINEPREFIX, else ~/.wine.
std::string WinePrefixFolder();

// "C:\Games\x\" becomes the prefix's path of it through its dosdevices links
// (drive_c for C: when no c: link is there), keeping a trailing separator.
// "." and ".." are resolved as Windows does, so ".." at the drive's root stays
// there. Each name is found in its folder as Wine finds it, without regard to
// case ("OBJECTS" is the folder "Objects"); a name that nothing matches stays
// as written. A text that is no drive path, or names a drive the prefix lacks,
// stays as it is; so does "C:Games", which Windows reads from a folder that a
// program stands in on that drive.
std::string WinePathToLocal(const std::string& prefix, const std::string& windowsPath);

// Whether a path begins with a drive letter, as "C:\\Games" and "c:/x" do.
bool IsWindowsDrivePath(std::string_view path);

// Whether a text begins with a drive letter and a colon but no separator
// follows, as "C:Games" does: no drive path.
bool IsDriveRelativePath(std::string_view path);

// Whether a folder from a game's key names a place on this system: an absolute
// path. A Windows path that the prefix does not map is no folder here.
bool IsLocalFolder(std::string_view folder);

// A HKEY_LOCAL_MACHINE key of the prefix as the 32-bit games read it: in a
// 64-bit prefix under "Software\Wow6432Node" first, where their view of
// Software lies, else under Software; in a 32-bit prefix the other way round.
// One key is read whole, with drive paths in its string values turned into
// local paths. Nothing when the prefix has no registry file, the file is too
// large or damaged, or lacks the key.
// While the prefix's wineserver runs, the key is asked of Wine, which holds
// what its files may not have yet; where Wine cannot answer then, nothing is
// read and failure (when given) says why.
std::optional<std::vector<NamedRegistryValue>> ReadWineMachineKey(const std::string& keyPath,
                                                                  std::string* failure = nullptr);

// A HKEY_CURRENT_USER key of the prefix (user.reg), found as a machine key is,
// its values as they stand.
std::optional<std::vector<NamedRegistryValue>> ReadWineUserKey(const std::string& keyPath,
                                                               std::string* failure = nullptr);

// Why values cannot be written into the prefix's HKEY_CURRENT_USER here; nothing when they can.
std::optional<std::string> WineUserWriteProblem();

// Writes one value of a HKEY_CURRENT_USER key into the prefix with
// "wine reg add" (an argument vector); reads give it from then on. False with
// the reason in problem.
bool WriteWineUserValue(const std::string& keyPath, const NamedRegistryValue& value, std::string& problem);

} // namespace platform
