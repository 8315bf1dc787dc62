#pragma once

#include <string>

namespace settings {

// What a program says, once at start, when its settings could not be read:
// it runs on what it could read, and leaves the stored settings alone at exit.
std::string UnreadableSettingsMessage(const std::string& programTitle, const std::string& reason);

// What a program says, once at exit, when its settings could not be saved:
// the reason is the first failure.
std::string UnsavedSettingsMessage(const std::string& programTitle, const std::string& reason);

} // namespace settings
