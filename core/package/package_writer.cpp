/*
 * Turns a package held in memory into its "PKG01" bytes. PackageFieldProblem checks every field's
 * range first. WritePackage then lays out the magic, flags, title and file count, compresses every
 * file's data at once into a stream of its own, and appends each file's record in order.
 * WriteSelfExtractingPackage puts the installer stub before those bytes and its length after them.
 * Both build into a local string and append to out only when everything succeeded, so a failure
 * leaves out as it was.
 */
#include "package_writer.h"

#include "compression.h"
#include "parallel_for.h"

#include <cstdint>
#include <vector>

namespace package {

namespace {

// Writes the lowest width bytes of value, least significant first: 0x0102 with width 2 gives 0x02
// then 0x01. Higher bits are dropped, so each field's range must be checked before it is written.
void AppendLittleEndian(std::string& out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

PackageWriteResult TooBig(std::string problem)
{
    return {PackageWriteStatus::DoesNotFit, 0, std::move(problem)};
}

} // namespace

std::string PackageFieldProblem(const Package& package)
{
    if (package.Title.size() > kMaxTitleLength)
        return "the package title is longer than " + std::to_string(kMaxTitleLength) + " characters";
    if (package.Files.size() > kMaxFileCount)
        return "a package can hold at most " + std::to_string(kMaxFileCount) + " files";
    for (const auto& file : package.Files) {
        if (file.Name.size() > kMaxNameLength)
            return "a file name is longer than " + std::to_string(kMaxNameLength) + " characters";
        if (file.Size() > kMaxFileSize)
            return "\"" + file.Name + "\" is larger than " + std::to_string(kMaxFileSize) + " bytes";
    }
    return {};
}

PackageWriteResult WritePackage(const Package& package, const ZlibApi& zlib, std::string& out)
{
    if (auto problem = PackageFieldProblem(package); !problem.empty())
        return TooBig(std::move(problem));

    std::string bytes(kPackageMagic);
    bytes.push_back(static_cast<char>(package.Flags));
    bytes.push_back(static_cast<char>(package.Title.size()));
    bytes += package.Title;
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(package.Files.size()), 2);
    // Each file is its own stream, so all are compressed at once on every core.
    std::vector<std::string> streams(package.IsCompressed() ? package.Files.size() : 0);
    std::vector<int> results(streams.size(), kZlibOk);
    ParallelFor(streams.size(), [&](std::size_t i) {
        // An empty file keeps kZlibOk and an empty stream; its record ends with its size, and no
        // stored length follows.
        if (!package.Files[i].Data.empty())
            results[i] = CompressData(zlib, package.Files[i].Data, streams[i]);
    });
    for (std::size_t i = 0; i < package.Files.size(); ++i) {
        const auto& file = package.Files[i];
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(file.Name.size()), 2);
        bytes += file.Name;
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(file.Size()), 4);
        if (file.Data.empty())
            continue;
        if (!package.IsCompressed()) {
            bytes += file.Data;
            continue;
        }
        const int result = results[i];
        const std::string& compressed = streams[i];
        // Results are checked in the files' order, so the first failing file is the one reported.
        if (result != kZlibOk)
            return {PackageWriteStatus::CompressionFailed, result,
                    "\"" + file.Name + "\" cannot be compressed (zlib error " + std::to_string(result) + ")"};
        // The stored length has a four-byte field, so it is held to the same limit as a file's own
        // size.
        if (compressed.size() > kMaxFileSize)
            return TooBig("\"" + file.Name + "\" is too large to be stored compressed");
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(compressed.size()), 4);
        bytes += compressed;
    }
    out += bytes;
    return {};
}

PackageWriteResult WriteSelfExtractingPackage(const Package& package, std::string_view installerStub,
                                              const ZlibApi& zlib, std::string& out)
{
    if (installerStub.size() > kMaxFileSize)
        return TooBig("the installer program file is too large");
    std::string bytes(installerStub);
    auto result = WritePackage(package, zlib, bytes);
    if (!result)
        return result;
    // The package starts right after the stub, so its offset is the stub's length, which was held
    // to kMaxFileSize at the top.
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(installerStub.size()), 4);
    out += bytes;
    return result;
}

} // namespace package
