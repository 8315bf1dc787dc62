#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace package {

// A package in memory: what a "PKG01" file holds. Texts are the file's own
// bytes (Windows-1252); the window decodes them at its edge.

inline constexpr std::string_view kPackageMagic = "PKG01";

inline constexpr std::uint8_t FlagCompressed = 1;
inline constexpr std::uint8_t FlagCreatures2 = 2;

// The largest values the fields of a package can carry.
inline constexpr std::size_t kMaxTitleLength = 255;
inline constexpr std::size_t kMaxFileCount = 32767;
inline constexpr std::size_t kMaxNameLength = 32767;
inline constexpr std::size_t kMaxFileSize = 2147483647;

struct PackageFile {
    std::string Name; // bare file name as stored; not yet checked to be a plain name
    std::string Data; // exactly Size() bytes

    std::size_t Size() const { return Data.size(); }
};

struct Package {
    std::string Magic;
    std::uint8_t Flags = 0;
    std::string Title;
    std::vector<PackageFile> Files;

    int FileCount() const { return static_cast<int>(Files.size()); }
    bool IsCompressed() const { return (Flags & FlagCompressed) != 0; }
    bool IsForCreatures2() const { return (Flags & FlagCreatures2) != 0; }
};

} // namespace package
