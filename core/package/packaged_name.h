#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace package {

// The bare name a source path gets in the package: the text after its last
// "/" or "\", or the whole path when it has neither.
std::string PackagedName(std::string_view path);

// The name a packaged file is written under, by the installer and by Extract
// alike: the last part of its name, so that a name with a folder part lands
// in the chosen folder; nothing when that part is not a plain file name.
std::optional<std::string> FileNameToWrite(std::string_view packagedName);

// A game's folder compares names without regard to case, as Windows does in
// its code page: two sources whose packaged names give the same key would be
// one file there.
std::string PackagedNameKey(std::string_view path);

// Why a path cannot join a package that holds other (paths UTF-8), whose
// packaged name has the same key: words to follow "... cannot be added: ",
// naming the packaged name as the package holds it, other's.
std::string SharedPackagedNameProblem(const std::string& other);

// A packaged name as a message shows it: UTF-8, its control bytes escaped, so
// that it shows whole and cannot pass for a line of the message's own.
std::string ShownName(std::string_view packagedName);

} // namespace package
