#pragma once

#include <string>

namespace installer {

// One trailing "/" comes off a folder typed by the player; "/" itself stays.
std::string WithoutTrailingSeparator(std::string folder);

// True when the folder exists, or the player lets it be created and that
// works; otherwise the reason has been shown.
bool CheckFolder(const std::string& folder);

} // namespace installer
