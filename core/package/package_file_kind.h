#pragma once

#include <string>
#include <string_view>

namespace package {

// The kind of a packaged file, by the last three characters of its name in
// any letter case. The installer chooses a folder by it; the builder's window
// accepts dropped files of these kinds.
enum class PackageFileKind { None, Object, Sprite, Sound, Text };

PackageFileKind KindOfFileName(std::string_view name);

// The last three characters of a name in lower case (fewer for a short name).
std::string LastThreeLower(std::string_view name);

} // namespace package
