/*
 * Sorts package file names into kinds by their last three characters, lowered in the Windows-1252
 * code page, so "Song.WAV" gives Sound. Names shorter than three characters and endings not in the
 * table give None.
 */
#include "package_file_kind.h"

#include "platform/cp1252.h"

#include <array>
#include <utility>

namespace package {

std::string LastThreeLower(std::string_view name)
{
    // A name of two characters or fewer is lowered whole rather than cut.
    return platform::Cp1252LowerCase(name.size() < 3 ? name : name.substr(name.size() - 3));
}

PackageFileKind KindOfFileName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, PackageFileKind>, 6> kinds{{
        {"cob", PackageFileKind::Object},
        {"rcb", PackageFileKind::Object},
        {"spr", PackageFileKind::Sprite},
        {"s16", PackageFileKind::Sprite},
        {"wav", PackageFileKind::Sound},
        {"txt", PackageFileKind::Text},
    }};
    if (name.size() < 3)
        return PackageFileKind::None;
    const std::string ending = LastThreeLower(name);
    for (const auto& [letters, kind] : kinds) {
        if (ending == letters)
            return kind;
    }
    return PackageFileKind::None;
}

} // namespace package
