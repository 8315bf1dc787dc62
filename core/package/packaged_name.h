#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace packager {

// The bare name a source path gets in the package: the text after its last
// "/" or "\", or the whole path when it has neither.
std::string PackagedName(std::string_view path);

// The name a packaged file is written under, by the installer and by Extract
// alike: the last part of its name, so that a name with a folder part lands
// in the chosen folder; nothing when that part is not a plain file name.
std::optional<std::string> FileNameToWrite(std::string_view packagedName);

} // namespace packager
