#pragma once

#include <string>
#include <vector>

namespace platform {

// The names of a key path: "SOFTWARE\Drovane\\Zephyd\" gives SOFTWARE, Drovane,
// Zephyd: empty names are skipped.
std::vector<std::string> SplitKeyPath(const std::string& keyPath);

// Key and value names compare without regard to case.
bool SameName(const std::string& a, const std::string& b);

} // namespace platform
