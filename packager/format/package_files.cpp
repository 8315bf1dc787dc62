/*
 * Saves and loads packages as whole files. A save encodes the entire package in memory with the
 * writer and then hands the bytes to an atomic write. A load reads the whole file before the
 * reader parses it. A default-constructed result stands for success throughout.
 */
#include "package_files.h"

#include "platform/file_io.h"

#include <sys/stat.h>

namespace packager {

namespace {

PackageWriteResult WriteBytes(const std::string& path, const std::string& bytes)
{
    std::string error;
    if (!platform::WriteFileAtomically(path, bytes, &error))
        return {PackageWriteStatus::CannotWrite, 0, error};
    return {};
}

// Everyone who may read the file may run it too.
void MarkExecutable(const std::string& path)
{
    struct stat info {};
    // A file that cannot be examined is left as it was written.
    if (::stat(path.c_str(), &info) != 0)
        return;
    // Only the permission bits are kept. Each read bit shifted right by two is the matching
    // execute bit, so 0644 becomes 0755 and 0600 becomes 0700.
    const mode_t mode = info.st_mode & 07777;
    ::chmod(path.c_str(), mode | ((mode & 0444) >> 2));
}

PackageReadResult ReadBytes(const std::string& path, std::string& bytes)
{
    std::string error;
    if (!platform::ReadWholeFile(path, bytes, &error))
        return {PackageReadStatus::CannotOpen, 0, error};
    return {};
}

} // namespace

PackageWriteResult SavePackageFile(const std::string& path, const Package& package, const ZlibApi& zlib)
{
    std::string bytes;
    auto result = WritePackage(package, zlib, bytes);
    if (!result)
        return result;
    return WriteBytes(path, bytes);
}

PackageWriteResult SaveSelfExtractingPackage(const std::string& path, const Package& package,
                                             std::string_view installerStub, const ZlibApi& zlib)
{
    std::string bytes;
    auto result = WriteSelfExtractingPackage(package, installerStub, zlib, bytes);
    if (!result)
        return result;
    result = WriteBytes(path, bytes);
    // Only a file that was written in full is made executable.
    if (result)
        MarkExecutable(path);
    return result;
}

PackageReadResult LoadPackageFile(const std::string& path, const ZlibApi& zlib, Package& package)
{
    std::string bytes;
    if (auto result = ReadBytes(path, bytes); !result)
        return result;
    return ReadPackage(bytes, zlib, package);
}

PackageReadResult LoadSelfExtractingPackage(const std::string& path, const ZlibApi& zlib, Package& package)
{
    std::string bytes;
    if (auto result = ReadBytes(path, bytes); !result)
        return result;
    return ReadSelfExtractingPackage(bytes, zlib, package);
}

} // namespace packager
