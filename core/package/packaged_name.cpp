/*
 * Turns source paths into the bare names a package stores. It also checks those names before they
 * are written, keys them for clashes that differ only in case, and renders them for messages.
 */
#include "packaged_name.h"

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/printable_text.h"

namespace package {

std::string PackagedName(std::string_view path)
{
    // Both separators count, so "a\b/c.txt" gives "c.txt"; a path that ends in a separator gives
    // an empty name.
    const auto separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::optional<std::string> FileNameToWrite(std::string_view packagedName)
{
    // Stripping again drops any folder part a packaged name carries, so "x/y.dat" is written as
    // "y.dat".
    std::string name = PackagedName(packagedName);
    if (!platform::IsPlainFileName(name))
        return std::nullopt;
    return name;
}

std::string PackagedNameKey(std::string_view path)
{
    return platform::Cp1252LowerCase(PackagedName(path));
}

std::string SharedPackagedNameProblem(const std::string& other)
{
    return "it would take the packaged name \"" + platform::EscapedControls(PackagedName(other)) + "\" of " +
           platform::EscapedControls(other) +
           ". A game's folder holds one file of a name, whatever the case of its letters.";
}

std::string ShownName(std::string_view packagedName)
{
    return platform::EscapedControls(platform::Cp1252ToUtf8(packagedName));
}

} // namespace package
