// Feeds arbitrary text to the ".pkd" reader. What it reads must write out as
// lines that read back as the same definition, with nothing to tell.
#include "core/package/package_definition.h"
#include "platform/message_box.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto silent = platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    (void)silent;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto definition = package::ParsePackageDefinition(text);
    if (!package::PackageDefinitionProblem(definition).empty())
        __builtin_trap(); // a read value can never hold a line break
    std::string problem;
    const auto again = package::ParsePackageDefinition(package::PackageDefinitionText(definition), &problem);
    if (again.Title != definition.Title || again.PackageFilename != definition.PackageFilename ||
        again.CompressFiles != definition.CompressFiles || again.Creatures2 != definition.Creatures2 ||
        again.Files != definition.Files || !problem.empty())
        __builtin_trap();
    return 0;
}
