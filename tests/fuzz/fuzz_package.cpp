// Feeds arbitrary bytes to the package readers. Whatever they accept must
// write out and read back as the same package.
#include "core/package/package_reader.h"
#include "core/package/package_writer.h"
#include "platform/message_box.h"

#include <cstdint>
#include <string_view>

namespace {

// Only the flags, the title and each file's name and data are compared, file by file in the same
// order.
bool Same(const package::Package& a, const package::Package& b)
{
    if (a.Flags != b.Flags || a.Title != b.Title || a.Files.size() != b.Files.size())
        return false;
    for (std::size_t i = 0; i < a.Files.size(); ++i) {
        if (a.Files[i].Name != b.Files[i].Name || a.Files[i].Data != b.Files[i].Data)
            return false;
    }
    return true;
}

// Writes a plain copy of an accepted package and reads it back; a refusal at either step, or any
// difference, stops the run.
void CheckRoundTrip(const package::Package& package)
{
    package::Package plain = package;
    // The compressed flag is cleared on the copy, and that copy is what is compared, so the check
    // does not depend on the flag the input carried.
    plain.Flags &= static_cast<std::uint8_t>(~package::FlagCompressed);
    std::string bytes;
    if (!package::WritePackage(plain, package::LinkedZlib(), bytes))
        __builtin_trap();
    package::Package again;
    if (!package::ReadPackage(bytes, package::LinkedZlib(), again) || !Same(plain, again))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so the handler that answers every box with OK is installed only on the first input.
    static const auto silent = platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    (void)silent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    package::Package package;
    // The same bytes are tried as a plain package and as a self-extracting one, and each form that
    // reads is checked on its own.
    if (package::ReadPackage(bytes, package::LinkedZlib(), package))
        CheckRoundTrip(package);
    package::Package attached;
    if (package::ReadSelfExtractingPackage(bytes, package::LinkedZlib(), attached))
        CheckRoundTrip(attached);
    return 0;
}
