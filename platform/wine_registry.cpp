#include "wine_registry.h"

#include "file_io.h"
#include "program_run.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A real prefix's system.reg holds a few megabytes; anything far larger is not one.
constexpr std::uint64_t kMaxRegistryFileSize = std::uint64_t{64} << 20;

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Key names split at backslashes, empty names skipped, folded to lower case.
std::vector<std::string> FoldedKeyNames(std::string_view keyPath)
{
    std::vector<std::string> names;
    std::string name;
    for (const char c : keyPath) {
        if (c == '\\') {
            if (!name.empty())
                names.push_back(std::move(name));
            name.clear();
        } else {
            name.push_back(LowerAscii(c));
        }
    }
    if (!name.empty())
        names.push_back(std::move(name));
    return names;
}

// The file's lines one at a time, with continuations ("\\" at the end) joined
// and line ends removed. A line is looked at in the file's own bytes; only a
// joined one is copied, so reading costs no more memory than its longest line.
class LogicalLineReader {
public:
    explicit LogicalLineReader(std::string_view bytes) : bytes_(bytes) {}

    bool Next(std::string_view& line)
    {
        if (at_ >= bytes_.size())
            return false;
        std::string_view physical = NextPhysical();
        if (!EndsWithContinuation(physical)) {
            line = physical;
            return true;
        }
        joined_.assign(physical.substr(0, physical.size() - 1));
        while (at_ < bytes_.size()) {
            physical = NextPhysical();
            physical.remove_prefix(std::min(physical.find_first_not_of(" \t"), physical.size()));
            const bool continues = EndsWithContinuation(physical);
            joined_.append(continues ? physical.substr(0, physical.size() - 1) : physical);
            if (!continues)
                break;
        }
        line = joined_;
        return true;
    }

private:
    static bool EndsWithContinuation(std::string_view line) { return !line.empty() && line.back() == '\\'; }

    std::string_view NextPhysical()
    {
        std::size_t end = bytes_.find('\n', at_);
        if (end == std::string_view::npos)
            end = bytes_.size();
        std::string_view line = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string joined_;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, unsigned code)
{
    if (code >= 0xd800 && code <= 0xdfff)
        code = 0xfffd;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xe0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
}

// Reads escaped text from at up to the unescaped terminator; at then stands
// just past the terminator. Nothing when the terminator is missing.
std::optional<std::string> EscapedText(std::string_view line, std::size_t& at, char terminator)
{
    std::string text;
    while (at < line.size()) {
        const char c = line[at++];
        if (c == terminator)
            return text;
        if (c != '\\') {
            text.push_back(c);
            continue;
        }
        if (at >= line.size())
            return std::nullopt;
        const char escaped = line[at++];
        switch (escaped) {
        case 'n': text.push_back('\n'); break;
        case 'r': text.push_back('\r'); break;
        case 't': text.push_back('\t'); break;
        case 'x': {
            unsigned code = 0;
            int digits = 0;
            for (; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits)
                code = code * 16 + static_cast<unsigned>(HexDigit(line[at++]));
            if (digits == 0)
                return std::nullopt;
            AppendUtf8(text, code);
            break;
        }
        default: text.push_back(escaped); break; // \\, \" and the like stand for themselves
        }
    }
    return std::nullopt;
}

bool OnlyBlanksFrom(std::string_view line, std::size_t at)
{
    return line.find_first_not_of(" \t", at) == std::string_view::npos;
}

std::optional<std::uint32_t> DwordData(std::string_view data)
{
    while (!data.empty() && (data.back() == ' ' || data.back() == '\t'))
        data.remove_suffix(1);
    if (data.empty() || data.size() > 8)
        return std::nullopt;
    std::uint32_t number = 0;
    for (const char c : data) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return number;
}

enum class LineResult { Value, Skipped, Damaged };

// One "name"=data line. Kinds other than strings and dwords are skipped.
LineResult ParseValueLine(std::string_view line, NamedRegistryValue& value)
{
    std::size_t at = 0;
    if (line[0] == '@') {
        value.name.clear();
        at = 1;
    } else {
        at = 1;
        auto name = EscapedText(line, at, '"');
        if (!name)
            return LineResult::Damaged;
        value.name = std::move(*name);
    }
    if (at >= line.size() || line[at] != '=')
        return LineResult::Damaged;
    const std::string_view data = line.substr(at + 1);
    std::size_t textStart = std::string_view::npos;
    if (data.starts_with("\""))
        textStart = 1;
    else if (data.starts_with("str(2):\""))
        textStart = 8;
    if (textStart != std::string_view::npos) {
        auto text = EscapedText(data, textStart, '"');
        if (!text || !OnlyBlanksFrom(data, textStart))
            return LineResult::Damaged;
        value.value = std::move(*text);
        return LineResult::Value;
    }
    if (data.starts_with("dword:")) {
        const auto number = DwordData(data.substr(6));
        if (!number)
            return LineResult::Damaged;
        value.value = *number;
        return LineResult::Value;
    }
    if (data.starts_with("hex") || data.starts_with("str("))
        return LineResult::Skipped;
    return LineResult::Damaged;
}

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return ".";
}

bool IsDrivePath(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

// The names of a path below a drive's root as Windows resolves them: "\\" and
// "/" both separate, "." names the folder itself and ".." the one above,
// except at the root, which is its own parent.
std::vector<std::string_view> PartsBelowDriveRoot(std::string_view rest)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// The machine's keys and the user's, each in a file of the prefix.
struct RegistryFile {
    const char* name;
    // The machine's folders are turned into local paths; the user's values are
    // written back as they were read.
    bool localPaths;
};

constexpr RegistryFile kMachineFile{"system.reg", true};
constexpr RegistryFile kUserFile{"user.reg", false};

// A game's wait for wine's reg program, which may first bring the prefix up to date.
constexpr int kRegProgramTimeoutMilliseconds = 120000;

std::optional<std::vector<NamedRegistryValue>> ReadKeyFromFile(const std::string& prefix, const RegistryFile& file,
                                                               const std::string& keyPath)
{
    std::string bytes;
    if (!ReadWholeFile(prefix + "/" + file.name, bytes, nullptr, kMaxRegistryFileSize))
        return std::nullopt;
    auto values = ParseWineRegistryKey(bytes, keyPath);
    if (!values) {
        const auto names = FoldedKeyNames(keyPath);
        if (names.empty() || names.front() != "software")
            return std::nullopt;
        std::string wow = "Software\\Wow6432Node";
        for (std::size_t i = 1; i < names.size(); ++i)
            wow += "\\" + names[i];
        values = ParseWineRegistryKey(bytes, wow);
    }
    if (!values || !file.localPaths)
        return values;
    for (NamedRegistryValue& value : *values)
        if (auto* text = std::get_if<std::string>(&value.value); text != nullptr && IsDrivePath(*text))
            *text = WinePathToLocal(prefix, *text);
    return values;
}

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// Settings ask for the same few values again and again: the file is read
// once for each key as long as it stays the same.
class KeyCache {
public:
    std::optional<std::vector<NamedRegistryValue>> Read(const RegistryFile& file, const std::string& keyPath)
    {
        std::lock_guard lock(mutex_);
        const CachedKey* cached = Current(file, keyPath);
        return cached != nullptr ? cached->values : std::nullopt;
    }

    // Wine keeps what its programs write and saves its files in its own time:
    // until the file changes, the value written stands in the read key.
    void Remember(const RegistryFile& file, const std::string& keyPath, const NamedRegistryValue& written)
    {
        std::lock_guard lock(mutex_);
        CachedKey* cached = Current(file, keyPath);
        if (cached == nullptr || !cached->values)
            return;
        auto& values = *cached->values;
        auto same = std::find_if(values.begin(), values.end(), [&](const NamedRegistryValue& value) {
            return FoldedKeyNames(value.name) == FoldedKeyNames(written.name);
        });
        if (same == values.end())
            values.push_back(written);
        else
            same->value = written.value;
    }

private:
    struct CachedKey {
        FileStamp stamp;
        bool read = false;
        std::optional<std::vector<NamedRegistryValue>> values;
    };

    // The key as the prefix's file holds it now, read again once the file
    // changed; nothing when there is no file. Called with the mutex held.
    CachedKey* Current(const RegistryFile& file, const std::string& keyPath)
    {
        const std::string prefix = WinePrefixFolder();
        const auto stamp = StampOf(prefix + "/" + file.name);
        if (!stamp)
            return nullptr;
        CachedKey& cached = keys_[prefix + "\n" + file.name + "\n" + keyPath];
        if (!(cached.read && cached.stamp == *stamp)) {
            cached.values = ReadKeyFromFile(prefix, file, keyPath);
            cached.stamp = *stamp;
            cached.read = true;
        }
        return &cached;
    }

    std::mutex mutex_;
    std::map<std::string, CachedKey> keys_;
};

KeyCache& Cache()
{
    static KeyCache cache;
    return cache;
}

std::string RegDataOf(const RegistryValue& value, const char*& type)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        type = "REG_SZ";
        return *text;
    }
    type = "REG_DWORD";
    return std::to_string(std::get<std::uint32_t>(value));
}

} // namespace

std::optional<std::vector<NamedRegistryValue>> ParseWineRegistryKey(std::string_view bytes,
                                                                    const std::string& keyPath)
{
    LogicalLineReader lines(bytes);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with(kHeader))
        return std::nullopt;
    const std::vector<std::string> wanted = FoldedKeyNames(keyPath);
    std::optional<std::vector<NamedRegistryValue>> found;
    bool inWanted = false;
    while (lines.Next(line)) {
        if (OnlyBlanksFrom(line, 0) || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            std::size_t at = 1;
            const auto name = EscapedText(line, at, ']');
            if (!name)
                return std::nullopt;
            // A key that stands twice keeps its first values.
            inWanted = !found && FoldedKeyNames(*name) == wanted;
            if (inWanted)
                found.emplace();
            continue;
        }
        if (line[0] != '"' && line[0] != '@')
            return std::nullopt;
        NamedRegistryValue value;
        const LineResult result = ParseValueLine(line, value);
        if (result == LineResult::Damaged)
            return std::nullopt;
        if (result == LineResult::Value && inWanted)
            found->push_back(std::move(value));
    }
    return found;
}

std::string WinePrefixFolder()
{
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
        return prefix;
    return HomeFolder() + "/.wine";
}

std::string WinePathToLocal(const std::string& prefix, const std::string& windowsPath)
{
    if (!IsDrivePath(windowsPath))
        return windowsPath;
    namespace fs = std::filesystem;
    const char drive = LowerAscii(windowsPath[0]);
    std::error_code error;
    fs::path base = fs::path(prefix) / "dosdevices" / (std::string(1, drive) + ":");
    if (!fs::is_directory(base, error)) {
        base = fs::path(prefix) / "drive_c";
        if (drive != 'c' || !fs::is_directory(base, error))
            return windowsPath;
    }
    if (fs::path resolved = fs::canonical(base, error); !error)
        base = std::move(resolved);
    std::string local = base.string();
    if (!local.empty() && local.back() == '/')
        local.pop_back();
    const std::string_view rest = std::string_view(windowsPath).substr(2);
    for (const std::string_view part : PartsBelowDriveRoot(rest))
        local.append("/").append(part);
    if (!rest.empty() && (rest.back() == '\\' || rest.back() == '/'))
        local.push_back('/');
    return local.empty() ? std::string("/") : local;
}

bool IsLocalFolder(std::string_view folder)
{
    return folder.starts_with('/');
}

std::optional<std::vector<NamedRegistryValue>> ReadWineMachineKey(const std::string& keyPath)
{
    return Cache().Read(kMachineFile, keyPath);
}

std::optional<std::vector<NamedRegistryValue>> ReadWineUserKey(const std::string& keyPath)
{
    return Cache().Read(kUserFile, keyPath);
}

std::optional<std::string> WineUserWriteProblem()
{
    if (FindProgramOnPath("wine").empty())
        return std::string("Wine's reg program, which writes into it, cannot be run: \"wine\" is not on the PATH");
    return std::nullopt;
}

bool WriteWineUserValue(const std::string& keyPath, const NamedRegistryValue& value, std::string& problem)
{
    if (const auto cannot = WineUserWriteProblem()) {
        problem = *cannot;
        return false;
    }
    const char* type = nullptr;
    const std::string data = RegDataOf(value.value, type);
    const ProgramRunResult run = RunProgram(
        {"wine", "reg", "add", "HKEY_CURRENT_USER\\" + keyPath, "/v", value.name, "/t", type, "/d", data, "/f"},
        kRegProgramTimeoutMilliseconds);
    if (!run.succeeded) {
        problem = "wine's reg program failed: " + run.output;
        while (!problem.empty() && (problem.back() == '\n' || problem.back() == '\r'))
            problem.pop_back();
        return false;
    }
    Cache().Remember(kUserFile, keyPath, value);
    return true;
}

} // namespace platform
