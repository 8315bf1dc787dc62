#include "wine_server_registry.h"

#include "file_io.h"
#include "program_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An export of the user's software keys is far smaller; anything larger is not one.
constexpr std::uint64_t kMaxExportSize = std::uint64_t{64} << 20;

// A wineserver works in a folder named for the device and inode of its
// prefix, wherever its version keeps that folder.
std::string ServerFolderName(const std::string& prefix)
{
    struct stat info {};
    if (::stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    char name[64];
    std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    return name;
}

bool IsProcessNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// The working folder of a process of this user; empty for another's.
std::string WorkingFolderOf(const char* process)
{
    const std::string link = std::string("/proc/") + process + "/cwd";
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// Wine reads "\\?\unix\" followed by a path as that path of this system.
std::string WineNameOfLocalPath(const std::string& path)
{
    std::string name = "\\\\?\\unix";
    for (const char c : path)
        name.push_back(c == '/' ? '\\' : c);
    return name;
}

std::string TemporaryFolderPattern()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder == '/' ? folder : "/tmp") + "/drovane-reg-XXXXXX";
}

std::string TrimmedOutput(std::string output)
{
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' '))
        output.pop_back();
    return output.empty() ? std::string("it ended without saying why") : output;
}

} // namespace

bool WineServerRuns(const std::string& prefix)
{
    const std::string serverFolder = ServerFolderName(prefix);
    DIR* processes = serverFolder.empty() ? nullptr : ::opendir("/proc");
    if (processes == nullptr)
        return false;
    bool runs = false;
    while (const dirent* entry = ::readdir(processes)) {
        if (!IsProcessNumber(entry->d_name))
            continue;
        const std::string folder = WorkingFolderOf(entry->d_name);
        if (folder.size() > serverFolder.size() && folder.ends_with("/" + serverFolder)) {
            runs = true;
            break;
        }
    }
    ::closedir(processes);
    return runs;
}

std::optional<std::string> ExportSoftwareThroughWine(const std::string& root, int timeoutMilliseconds,
                                                     std::string& problem)
{
    const std::string key = root + "\\Software";
    std::string folder = TemporaryFolderPattern();
    if (::mkdtemp(folder.data()) == nullptr) {
        problem = "no folder for Wine's export of " + key + " could be made: " + SystemErrorText(errno);
        return std::nullopt;
    }
    const std::string file = folder + "/software.reg";
    // Where 32-bit Wine is installed, "wine reg" is the 32-bit reg, whose own
    // view of a 64-bit prefix leaves out the 64-bit keys and shows
    // Wow6432Node's as Software's. The 64-bit view is the one the prefix's
    // files hold (both, Wow6432Node under Software), on every machine.
    const ProgramRunResult run = RunProgram(
        {"wine", "reg", "export", key, WineNameOfLocalPath(file), "/y", "/reg:64"}, timeoutMilliseconds);
    std::optional<std::string> bytes;
    std::string readError;
    if (std::string read; run.succeeded && ReadWholeFile(file, read, &readError, kMaxExportSize))
        bytes = std::move(read);
    else if (!run.succeeded)
        problem = "Wine's reg program could not export " + key + " while the prefix's wineserver runs: " +
                  TrimmedOutput(run.output);
    else
        problem = "Wine's export of " + key + " could not be read: " + readError;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return bytes;
}

} // namespace platform
