#include "packaged_name.h"

#include "platform/file_io.h"

namespace packager {

std::string PackagedName(std::string_view path)
{
    const auto separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::optional<std::string> FileNameToWrite(std::string_view packagedName)
{
    std::string name = PackagedName(packagedName);
    if (!platform::IsPlainFileName(name))
        return std::nullopt;
    return name;
}

} // namespace packager
