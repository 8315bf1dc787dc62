#include "wine_file_names.h"

#include "cp1252.h"

#include <cwctype>
#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>

namespace platform {

namespace {

void AppendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xc0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        text.push_back(static_cast<char>(0xe0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
        text.push_back(static_cast<char>(0xf0 | (code >> 18)));
        text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
}

char32_t UpperCase(char32_t code)
{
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
        if (!code)
            return std::string(name);
        AppendUtf8(upper, UpperCase(*code));
    }
    return upper;
}

std::optional<std::string> EntryWineFinds(const std::string& folder, std::string_view name)
{
    std::string written(name);
    struct stat info {};
    if (::lstat((folder + "/" + written).c_str(), &info) == 0)
        return written;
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
