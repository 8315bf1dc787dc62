/*
 * Lists game windows through files in the game link folder. Publish writes the process id, a
 * newline and the title into "<endpoint>.window", and Withdraw or the destructor removes that
 * file. EnumWindows walks the window files in sorted path order and passes on only those whose
 * recorded process exists. GetWindowTextA reads the file again, so a window whose process ended in
 * the meantime gives an empty title.
 */
#include "game_windows.h"

#include "../file_io.h"
#include "game_link_folder.h"
#include "game_protocol.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// A window file holds the publishing process's id on its first line and the
// title after it.
struct WindowRecord {
    long pid = 0;
    std::string title;
};

bool ReadWindowRecord(const std::string& file, WindowRecord& record)
{
    std::string bytes;
    if (!ReadWholeFile(file, bytes))
        return false;
    const auto lineEnd = bytes.find('\n');
    if (lineEnd == std::string::npos)
        return false;
    const auto* first = bytes.data();
    const auto result = std::from_chars(first, first + lineEnd, record.pid);
    // The first line must be exactly a positive decimal number: "1234\nNursery" gives pid 1234 and
    // title "Nursery"; further newlines stay in the title.
    if (result.ec != std::errc() || result.ptr != first + lineEnd || record.pid <= 0)
        return false;
    record.title = bytes.substr(lineEnd + 1);
    return true;
}

bool ProcessAlive(long pid)
{
    // Signal 0 only tests that the process exists; EPERM means it exists under another user. A
    // reused pid counts as alive.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool IsWindowFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::string suffix = gameprotocol::kWindowSuffix;
    // The name must be longer than the suffix, so a file named only ".window" is skipped.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> WindowFiles()
{
    std::string folder;
    std::string error;
    std::vector<std::string> files;
    // A folder that cannot be made or is not private yields no windows.
    if (!OpenGameLinkFolder(folder, error))
        return files;
    std::error_code ignored;
    // Errors are ignored, so an unreadable folder simply yields no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file(ignored) && IsWindowFile(entry.path()))
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string GameWindowFile(const std::string& folder, const std::string& endpoint)
{
    return GameLinkPath(folder, endpoint + gameprotocol::kWindowSuffix);
}

void EnumWindows(const EnumWindowsProc& proc, long parameter)
{
    for (const auto& file : WindowFiles()) {
        WindowRecord record;
        if (!ReadWindowRecord(file, record) || !ProcessAlive(record.pid))
            continue;
        if (!proc(WindowHandle{file}, parameter))
            return;
    }
}

std::string GetWindowTextA(const WindowHandle& window, int bufferSize)
{
    WindowRecord record;
    // A bufferSize of 1 or less leaves no room beside the terminator. With 6, "Nursery" becomes
    // "Nurse".
    if (bufferSize <= 1 || !ReadWindowRecord(window.file, record) || !ProcessAlive(record.pid))
        return {};
    const auto kept = static_cast<std::size_t>(bufferSize - 1);
    return record.title.size() > kept ? record.title.substr(0, kept) : record.title;
}

bool GameWindowPublication::Publish(const std::string& folder, const std::string& endpoint,
                                    const std::string& title, std::string& error)
{
    // Withdrawing first means one object has at most one published file.
    Withdraw();
    const std::string file = GameWindowFile(folder, endpoint);
    if (!WriteFileAtomically(file, std::to_string(getpid()) + "\n" + title, &error))
        return false;
    // Set only after the write succeeded, so a failed publish leaves nothing for Withdraw to
    // remove.
    file_ = file;
    return true;
}

void GameWindowPublication::Withdraw()
{
    if (file_.empty())
        return;
    std::error_code ignored;
    // A failed removal is ignored, and file_ is cleared anyway.
    std::filesystem::remove(file_, ignored);
    file_.clear();
}

} // namespace platform
