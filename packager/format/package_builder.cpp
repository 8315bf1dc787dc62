/*
 * Turns a PackageDefinition into a Package. It first checks the title length and the file count,
 * then reads each listed source into a fresh Package. At the first source that cannot be packaged
 * it shows a message box and stops. The caller's package is replaced only when every file was
 * read, and the definition decides just the compression and Creatures2 flag bits.
 */
#include "package_builder.h"

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

#include <filesystem>
#include <system_error>

namespace packager {

namespace {

constexpr const char* kTitle = "Parcelon";

void Refuse(const std::string& text)
{
    platform::ShowMessageBox(text, kTitle, platform::MessageIcon::Critical);
}

bool FitsPackage(const PackageDefinition& definition)
{
    if (definition.Title.size() > kMaxTitleLength) {
        Refuse("The package title is longer than " + std::to_string(kMaxTitleLength) +
               " characters. Shorten it before building.");
        return false;
    }
    if (definition.Files.size() > kMaxFileCount) {
        Refuse("A package can hold at most " + std::to_string(kMaxFileCount) + " files.");
        return false;
    }
    return true;
}

// Reads one source into file; false when the build must stop.
bool ReadSource(const std::string& entry, PackageFile& file)
{
    const std::string path = platform::Cp1252ToUtf8(entry);
    file.Name = PackagedName(entry);
    if (file.Name.size() > kMaxNameLength) {
        Refuse("The name of " + path + " is longer than " + std::to_string(kMaxNameLength) +
               " characters and cannot be packaged.");
        return false;
    }
    std::error_code error;
    // A size that cannot be queried is no refusal; the read below and its limit decide.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileSize) {
        Refuse(path + " is larger than " + std::to_string(kMaxFileSize) + " bytes and cannot be packaged.");
        return false;
    }
    if (!platform::ReadWholeFile(path, file.Data, nullptr, kMaxFileSize)) {
        Refuse("Could not open " + path + " for reading!");
        return false;
    }
    // Checked again on the bytes actually read, since the file may change between the size query
    // and the read.
    if (file.Data.size() > kMaxFileSize) {
        Refuse(path + " is larger than " + std::to_string(kMaxFileSize) + " bytes and cannot be packaged.");
        return false;
    }
    // An empty file only warns, and the build goes on.
    if (file.Data.empty())
        platform::ShowMessageBox(path + " contains no data!", kTitle, platform::MessageIcon::Exclamation);
    return true;
}

} // namespace

std::string PackagedName(std::string_view path)
{
    // For "dir\sub/a.txt" the name is "a.txt"; a path with no separator is its own name.
    const auto separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool BuildPackageFromDefinition(const PackageDefinition& definition, Package& package)
{
    if (!FitsPackage(definition))
        return false;
    Package built;
    built.Magic.assign(kPackageMagic);
    // Every other flag bit of the caller's package carries over unchanged.
    built.Flags = static_cast<std::uint8_t>(package.Flags & ~(FlagCompressed | FlagCreatures2));
    if (definition.CompressFiles)
        built.Flags |= FlagCompressed;
    if (definition.Creatures2)
        built.Flags |= FlagCreatures2;
    built.Title = definition.Title;
    built.Files.resize(definition.Files.size());
    for (std::size_t i = 0; i < definition.Files.size(); ++i) {
        if (!ReadSource(definition.Files[i], built.Files[i]))
            return false;
    }
    package = std::move(built);
    return true;
}

} // namespace packager
