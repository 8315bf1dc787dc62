/*
 * Finds the entry of a folder that a case-blind lookup would open for a name: an exact entry
 * first, then a scan of the folder comparing upper-cased forms. NameAsWineCompares builds the
 * comparison key by decoding UTF-8 one character at a time and raising each, and EntryWineFinds
 * applies it to the wanted name and to each listed entry alike.
 */
#include "wine_file_names.h"

#include "cp1252.h"

#include <cwctype>
#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>

namespace platform {

namespace {

char32_t UpperCase(char32_t code)
{
    // The locale is made once, on first use, and kept for the life of the process; where it cannot
    // be made, only ASCII letters are raised, so "é" stays as it is.
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unicode != static_cast<locale_t>(nullptr))
        return static_cast<char32_t>(::towupper_l(static_cast<wint_t>(code), unicode));
    return code >= U'a' && code <= U'z' ? code - U'a' + U'A' : code;
}

} // namespace

std::string NameAsWineCompares(std::string_view name)
{
    std::string upper;
    for (std::size_t at = 0; at < name.size();) {
        const auto code = NextUtf8Character(name, at);
        // The whole name is returned as given, not just its undecodable bytes, so "abc" followed
        // by a bad byte keeps its lower case.
        if (!code)
            return std::string(name);
        AppendUtf8Character(upper, UpperCase(*code));
    }
    return upper;
}

std::optional<std::string> EntryWineFinds(const std::string& folder, std::string_view name)
{
    std::string written(name);
    struct stat info {};
    // lstat does not follow links, so a symbolic link whose target is missing still counts as an
    // exact entry, and no listing is read.
    if (::lstat((folder + "/" + written).c_str(), &info) == 0)
        return written;
    // An empty folder is listed as the root.
    DIR* entries = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (entries == nullptr)
        return std::nullopt;
    const std::string wanted = NameAsWineCompares(name);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != ".." && NameAsWineCompares(entryName) == wanted) {
            found = std::string(entryName);
            break;
        }
    }
    ::closedir(entries);
    return found;
}

} // namespace platform
