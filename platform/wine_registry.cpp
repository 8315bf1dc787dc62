#include "wine_registry.h"

#include "file_io.h"
#include "program_run.h"
#include "wine_file_names.h"
#include "wine_server_registry.h"

#include <algorithm>
#include <cctype>
#include <chrono>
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
    // The root the file holds, as Wine's reg program names it.
    const char* root;
    // The machine's folders are turned into local paths; the user's values are
    // written back as they were read.
    bool localPaths;
    // In a 64-bit prefix a 32-bit program's view of the machine's Software is
    // Software\Wow6432Node; the user's Software is the same in both views.
    bool thirtyTwoBitViewOfItsOwn;
};

constexpr RegistryFile kMachineFile{"system.reg", "HKEY_LOCAL_MACHINE", true, true};
constexpr RegistryFile kUserFile{"user.reg", "HKEY_CURRENT_USER", false, false};

// A game's wait for wine's reg program, which may first bring the prefix up to date.
constexpr int kRegProgramTimeoutMilliseconds = 120000;

// One question to Wine takes about a second; a dialog reads a few values in a
// row, which one answer serves for this long.
constexpr std::chrono::seconds kWineAnswerServes{2};

constexpr const char* kThirtyTwoBitSoftware = "Software\\Wow6432Node";

// Whether the games, 32-bit programs, read the file's keys under
// Software\Wow6432Node first: in a 64-bit prefix, as the file's "#arch=" line
// says. Where there is no such line (an export has none), the key is looked
// for there first, which finds it there only in a 64-bit prefix.
bool GamesReadWow6432NodeFirst(const RegistryFile& file, const std::optional<std::string>& architecture)
{
    if (!file.thirtyTwoBitViewOfItsOwn)
        return false;
    return !architecture || *architecture == "win64";
}

// A key, also looked for under Software\Wow6432Node, where a 64-bit prefix
// keeps a 32-bit program's keys: first where the games read it, and only
// where that has none, in the other view.
template <typename Parse>
std::optional<std::vector<NamedRegistryValue>> FindKey(const std::string& keyPath, const Parse& parse,
                                                       bool wow6432NodeFirst)
{
    const auto names = FoldedKeyNames(keyPath);
    if (names.empty() || names.front() != "software")
        return parse(keyPath);
    std::string wow = kThirtyTwoBitSoftware;
    for (std::size_t i = 1; i < names.size(); ++i)
        wow += "\\" + names[i];
    if (auto values = parse(wow6432NodeFirst ? wow : keyPath))
        return values;
    return parse(wow6432NodeFirst ? keyPath : wow);
}

std::optional<std::vector<NamedRegistryValue>> WithLocalPaths(const std::string& prefix, const RegistryFile& file,
                                                              std::optional<std::vector<NamedRegistryValue>> values)
{
    if (!values || !file.localPaths)
        return values;
    for (NamedRegistryValue& value : *values)
        if (auto* text = std::get_if<std::string>(&value.value); text != nullptr && IsWindowsDrivePath(*text))
            *text = WinePathToLocal(prefix, *text);
    return values;
}

std::optional<std::vector<NamedRegistryValue>> ReadKeyFromFile(const std::string& prefix, const RegistryFile& file,
                                                               const std::string& keyPath)
{
    std::string bytes;
    if (!ReadWholeFile(prefix + "/" + file.name, bytes, nullptr, kMaxRegistryFileSize))
        return std::nullopt;
    const auto parse = [&](const std::string& path) { return ParseWineRegistryKey(bytes, path); };
    return WithLocalPaths(
        prefix, file, FindKey(keyPath, parse, GamesReadWow6432NodeFirst(file, WineRegistryArchitecture(bytes))));
}

void PutValue(std::vector<NamedRegistryValue>& values, const NamedRegistryValue& written)
{
    auto same = std::find_if(values.begin(), values.end(), [&](const NamedRegistryValue& value) {
        return FoldedKeyNames(value.name) == FoldedKeyNames(written.name);
    });
    if (same == values.end())
        values.push_back(written);
    else
        same->value = written.value;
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
    // While the prefix's wineserver runs it holds the registry, and the files
    // may be behind it: the key is asked of Wine then, and where Wine cannot
    // answer, failure says why and nothing is read.
    std::optional<std::vector<NamedRegistryValue>> Read(const RegistryFile& file, const std::string& keyPath,
                                                        std::string* failure)
    {
        const std::string prefix = WinePrefixFolder();
        if (WineServerRuns(prefix)) {
            auto held = ReadHeldByWine(prefix, file, keyPath);
            if (held.answered)
                return std::move(held.values);
            if (failure != nullptr)
                *failure = std::move(held.problem);
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        const CachedKey* cached = Current(prefix, file, keyPath);
        return cached != nullptr ? cached->values : std::nullopt;
    }

    // Wine keeps what its programs write and saves its files in its own time:
    // until the file changes, the value written stands in the read key.
    void Remember(const RegistryFile& file, const std::string& keyPath, const NamedRegistryValue& written)
    {
        const std::string prefix = WinePrefixFolder();
        std::lock_guard lock(mutex_);
        if (CachedKey* cached = Current(prefix, file, keyPath); cached != nullptr && cached->values)
            PutValue(*cached->values, written);
        if (WineAnswer* answer = FreshAnswer(prefix, file); answer != nullptr && answer->exported)
            if (auto& values = answer->Key(prefix, file, keyPath))
                PutValue(*values, written);
    }

private:
    struct CachedKey {
        FileStamp stamp;
        bool read = false;
        std::optional<std::vector<NamedRegistryValue>> values;
    };

    // What the running Wine answered for one root, and the keys read from it so far.
    struct WineAnswer {
        std::chrono::steady_clock::time_point at;
        std::optional<std::string> exported;
        std::string problem; // why Wine did not answer
        std::map<std::string, std::optional<std::vector<NamedRegistryValue>>> keys;

        std::optional<std::vector<NamedRegistryValue>>& Key(const std::string& prefix, const RegistryFile& file,
                                                            const std::string& keyPath)
        {
            auto [place, added] = keys.try_emplace(keyPath);
            if (!added)
                return place->second;
            const auto parse = [&](const std::string& path) {
                return ParseExportedRegistryKey(*exported, std::string(file.root) + "\\" + path);
            };
            place->second = WithLocalPaths(
                prefix, file, FindKey(keyPath, parse, GamesReadWow6432NodeFirst(file, std::nullopt)));
            return place->second;
        }
    };

    struct HeldKey {
        bool answered = false;
        std::optional<std::vector<NamedRegistryValue>> values;
        std::string problem;
    };

    // The key as the running Wine holds it. Wine is asked without the mutex,
    // as a wait for it may let the window run.
    HeldKey ReadHeldByWine(const std::string& prefix, const RegistryFile& file, const std::string& keyPath)
    {
        {
            std::lock_guard lock(mutex_);
            if (WineAnswer* answer = FreshAnswer(prefix, file))
                return HeldFrom(prefix, file, *answer, keyPath);
        }
        std::string problem;
        auto exported = ExportSoftwareThroughWine(file.root, kRegProgramTimeoutMilliseconds, problem);
        std::lock_guard lock(mutex_);
        WineAnswer& answer = answers_[AnswerName(prefix, file)];
        answer = WineAnswer{std::chrono::steady_clock::now(), std::move(exported), std::move(problem), {}};
        return HeldFrom(prefix, file, answer, keyPath);
    }

    static HeldKey HeldFrom(const std::string& prefix, const RegistryFile& file, WineAnswer& answer,
                            const std::string& keyPath)
    {
        if (!answer.exported)
            return {false, std::nullopt, answer.problem};
        return {true, answer.Key(prefix, file, keyPath), {}};
    }

    static std::string AnswerName(const std::string& prefix, const RegistryFile& file)
    {
        return prefix + "\n" + file.root;
    }

    // Called with the mutex held.
    WineAnswer* FreshAnswer(const std::string& prefix, const RegistryFile& file)
    {
        const auto found = answers_.find(AnswerName(prefix, file));
        if (found == answers_.end() || std::chrono::steady_clock::now() - found->second.at > kWineAnswerServes)
            return nullptr;
        return &found->second;
    }

    // The key as the prefix's file holds it now, read again once the file
    // changed; nothing when there is no file. Called with the mutex held.
    CachedKey* Current(const std::string& prefix, const RegistryFile& file, const std::string& keyPath)
    {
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
    std::map<std::string, WineAnswer> answers_;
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

std::string WinePrefixFolder()
{
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
        return prefix;
    return HomeFolder() + "/.wine";
}

std::string WinePathToLocal(const std::string& prefix, const std::string& windowsPath)
{
    if (!IsWindowsDrivePath(windowsPath))
        return windowsPath;
    namespace fs = std::filesystem;
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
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
        local.append("/").append(EntryWineFinds(local, part).value_or(std::string(part)));
    if (!rest.empty() && (rest.back() == '\\' || rest.back() == '/'))
        local.push_back('/');
    return local.empty() ? std::string("/") : local;
}

bool IsWindowsDrivePath(std::string_view path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

bool IsDriveRelativePath(std::string_view path)
{
    return path.size() > 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           !IsWindowsDrivePath(path);
}

bool IsLocalFolder(std::string_view folder)
{
    return folder.starts_with('/');
}

std::optional<std::vector<NamedRegistryValue>> ReadWineMachineKey(const std::string& keyPath, std::string* failure)
{
    return Cache().Read(kMachineFile, keyPath, failure);
}

std::optional<std::vector<NamedRegistryValue>> ReadWineUserKey(const std::string& keyPath, std::string* failure)
{
    return Cache().Read(kUserFile, keyPath, failure);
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
