/*
 * Checks the files a package definition lists and reads them into a package, showing a critical
 * message box and returning false at the first thing that stops a build. CheckPackageSources runs
 * the checks in a fixed order: title length and file count, then distinct packaged names, then
 * each source's name length, size and whether it opens. BuildPackageFromDefinition runs those same
 * checks, then reads every source whole into a new Package that replaces the caller's only when
 * every read succeeded.
 */
#include "package_builder.h"

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>
#include <unordered_map>

namespace package {

namespace {

constexpr const char* kTitle = "Parcelon";

void Refuse(const std::string& text)
{
    platform::ShowMessageBox(text, kTitle, platform::MessageIcon::Critical);
}

bool FitsPackage(const PackageDefinition& definition, std::size_t fileCount)
{
    if (definition.Title.size() > kMaxTitleLength) {
        Refuse("The package title is longer than " + std::to_string(kMaxTitleLength) +
               " characters. Shorten it before building.");
        return false;
    }
    if (fileCount > kMaxFileCount) {
        Refuse("A package can hold at most " + std::to_string(kMaxFileCount) + " files.");
        return false;
    }
    return true;
}

// Checks one source as a build does, before any of its data are read; false
// when the build must stop.
bool CheckSource(const std::string& path, PackageSource& source)
{
    source.Path = path;
    source.Name = platform::Utf8ToCp1252(PackagedName(path));
    if (source.Name.size() > kMaxNameLength) {
        Refuse("The name of " + path + " is longer than " + std::to_string(kMaxNameLength) +
               " characters and cannot be packaged.");
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // An error reading the size is not refused here; the open just below refuses a file that
    // cannot be opened.
    if (!error && size > kMaxFileSize) {
        Refuse(path + " is larger than " + std::to_string(kMaxFileSize) + " bytes and cannot be packaged.");
        return false;
    }
    const int fd = platform::OpenRegularFile(path, kMaxFileSize);
    if (fd < 0) {
        ShowUnreadableSource(source);
        return false;
    }
    struct stat info {};
    // When fstat fails, Size is 0 and no warning is shown; only a size known to be 0 warns, and
    // the build goes on.
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    source.Size = known ? static_cast<std::uint64_t>(info.st_size) : 0;
    if (known && info.st_size == 0)
        platform::ShowMessageBox(path + " contains no data!", kTitle, platform::MessageIcon::Exclamation);
    return true;
}

// Reads a checked source whole; false when the build must stop.
bool ReadSource(const PackageSource& source, PackageFile& file)
{
    file.Name = source.Name;
    if (!platform::ReadWholeFile(source.Path, file.Data, nullptr, kMaxFileSize)) {
        ShowUnreadableSource(source);
        return false;
    }
    return true;
}

// A second source of a packaged name is refused, naming the first.
bool NamesAreDistinct(const std::vector<std::string>& paths)
{
    std::unordered_map<std::string, std::size_t> firstOfName;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // emplace keeps the first index for a key, so a later path with the same key finds isNew
        // false and is refused, naming the first path that had it.
        const auto [first, isNew] = firstOfName.emplace(PackagedNameKey(platform::Utf8ToCp1252(paths[i])), i);
        if (isNew)
            continue;
        Refuse(paths[i] + " cannot be packaged: " + SharedPackagedNameProblem(paths[first->second]));
        return false;
    }
    return true;
}

} // namespace

Package PackageHeader(const PackageDefinition& definition, std::uint8_t keptFlags)
{
    Package header;
    header.Magic.assign(kPackageMagic);
    // Example: keptFlags 0x07 keeps 0x04; with CompressFiles on and Creatures2 off the flags
    // become 0x05.
    header.Flags = static_cast<std::uint8_t>(keptFlags & ~(FlagCompressed | FlagCreatures2));
    if (definition.CompressFiles)
        header.Flags |= FlagCompressed;
    if (definition.Creatures2)
        header.Flags |= FlagCreatures2;
    header.Title = definition.Title;
    return header;
}

void ShowUnreadableSource(const PackageSource& source)
{
    Refuse("Could not open " + source.Path + " for reading!");
}

bool CheckPackageSources(const PackageDefinition& definition, std::vector<PackageSource>& sources)
{
    std::vector<std::string> paths;
    // The definition's paths are Windows-1252; they are turned into UTF-8 for the checks, and
    // CheckSource turns the packaged name back.
    for (const std::string& entry : definition.Files)
        paths.push_back(platform::Cp1252ToUtf8(entry));
    return CheckPackageSources(definition, paths, sources);
}

bool CheckPackageSources(const PackageDefinition& definition, const std::vector<std::string>& sourcePaths,
                         std::vector<PackageSource>& sources)
{
    // These checks come first, so a definition too large or with clashing names is refused before
    // any file is opened.
    if (!FitsPackage(definition, sourcePaths.size()) || !NamesAreDistinct(sourcePaths))
        return false;
    // Filled apart from sources, so the caller's sources stay unchanged when any check fails.
    std::vector<PackageSource> checked(sourcePaths.size());
    for (std::size_t i = 0; i < sourcePaths.size(); ++i) {
        if (!CheckSource(sourcePaths[i], checked[i]))
            return false;
    }
    sources = std::move(checked);
    return true;
}

bool RefuseOutputAmongSources(const std::string& output, const std::vector<PackageSource>& sources)
{
    for (const PackageSource& source : sources) {
        if (!platform::IsSameFile(output, source.Path))
            continue;
        // The box names output alone when both paths are the same text, else it also names the
        // source it turned out to be.
        const std::string named = output == source.Path ? output : output + ", which is " + source.Path;
        Refuse("The package cannot be built as " + named +
               ": that file is in the package's own list of files. Choose another name for the package.");
        return true;
    }
    return false;
}

bool BuildPackageFromDefinition(const PackageDefinition& definition, Package& package)
{
    std::vector<PackageSource> sources;
    if (!CheckPackageSources(definition, sources))
        return false;
    // The package's current flags are passed so that its bits other than the two set here survive
    // the build.
    Package built = PackageHeader(definition, package.Flags);
    built.Files.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!ReadSource(sources[i], built.Files[i]))
            return false;
    }
    package = std::move(built);
    return true;
}

} // namespace package
