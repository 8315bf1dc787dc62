#pragma once

#include <optional>
#include <string>

namespace installer {

// One trailing "/" comes off a folder typed by the player; "/" itself stays.
std::string WithoutTrailingSeparator(std::string folder);

// A folder typed the Windows way ("C:\\Games\\Creatures 2\\Objects\\") is
// the folder of the games' Wine prefix that Windows path names, found as the
// registry's folders are; any other text stands as typed. Nothing, after a
// message, where no prefix maps the path's drive, where a drive is not
// followed by a separator ("C:Games", which names no folder here), or where a
// "\\" would become part of a folder's name.
std::optional<std::string> FolderOfThisSystem(const std::string& typed);

// True when the folder exists, or the player lets it be created and that
// works; otherwise the reason has been shown.
bool CheckFolder(const std::string& folder);

} // namespace installer
