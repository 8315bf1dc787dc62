// Feeds arbitrary bytes to the package readers. Whatever they accept must
// write out and read back as the same package.
#include "core/package/package_reader.h"
#include "core/package/package_writer.h"
#include "platform/message_box.h"

#include <cstdint>
#include <string_view>

namespace {

bool Same(const packager::Package& a, const packager::Package& b)
{
    if (a.Flags != b.Flags || a.Title != b.Title || a.Files.size() != b.Files.size())
        return false;
    for (std::size_t i = 0; i < a.Files.size(); ++i) {
        if (a.Files[i].Name != b.Files[i].Name || a.Files[i].Data != b.Files[i].Data)
            return false;
    }
    return true;
}

void CheckRoundTrip(const packager::Package& package)
{
    packager::Package plain = package;
    plain.Flags &= static_cast<std::uint8_t>(~packager::FlagCompressed);
    std::string bytes;
    if (!packager::WritePackage(plain, packager::LinkedZlib(), bytes))
        __builtin_trap();
    packager::Package again;
    if (!packager::ReadPackage(bytes, packager::LinkedZlib(), again) || !Same(plain, again))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto silent = platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    (void)silent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    packager::Package package;
    if (packager::ReadPackage(bytes, packager::LinkedZlib(), package))
        CheckRoundTrip(package);
    packager::Package attached;
    if (packager::ReadSelfExtractingPackage(bytes, packager::LinkedZlib(), attached))
        CheckRoundTrip(attached);
    return 0;
}
