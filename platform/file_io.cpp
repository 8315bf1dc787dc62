#include "file_io.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kTemporaryPrefix = ".drovane-save-";
constexpr std::size_t kTemporarySuffixLength = 6;
// A save takes seconds; a temporary this old belongs to a save that was killed.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(10);

bool Fail(std::string* error, int errorNumber)
{
    if (error != nullptr)
        *error = SystemErrorText(errorNumber);
    return false;
}

bool FailWith(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

} // namespace

std::string ParentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RunningProgramFile()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

namespace {

// The process's file mode mask, read without changing it: setting it to read
// it back would leave it cleared for a moment under files that other threads
// make at the same time.
mode_t CurrentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t UsualMode()
{
    return 0666 & ~CurrentUmask();
}

// The mode a saved file gets: that of the regular file it replaces, without
// setuid, setgid or sticky bits; a link or anything else is not followed.
mode_t ModeForReplacing(const std::string& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 0777;
    return UsualMode();
}

bool IsTemporaryName(std::string_view name)
{
    if (name.size() != kTemporaryPrefix.size() + kTemporarySuffixLength || name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
        return false;
    for (const char c : name.substr(kTemporaryPrefix.size())) {
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

} // namespace

void ClearStaleTemporaries(const std::string& folder)
{
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return;
    const auto now = std::chrono::system_clock::now();
    const int folderFd = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
        if (now - modified > kStaleTemporaryAge)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(directory);
}

namespace {

std::string TemporaryPath(const std::string& folder)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        name += kLetters[pick(random)];
    return folder + "/" + name;
}

std::string DescriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

bool CanNameDescriptors()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

// Gives an unnamed file a hidden temporary name in its folder.
bool LinkUnderTemporaryName(int fd, const std::string& folder, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryPath(folder);
        if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

} // namespace

void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The file is in place whatever this says; it only makes the rename last.
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string SystemErrorText(int errorNumber)
{
    return std::strerror(errorNumber);
}

int OpenRegularFile(const std::string& path, std::uint64_t maxSize, std::string* error)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail(error, errno);
        return -1;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int code = errno;
    if (!known || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxSize) {
        ::close(fd);
        if (!known)
            Fail(error, code);
        else if (S_ISDIR(info.st_mode))
            Fail(error, EISDIR);
        else if (!S_ISREG(info.st_mode))
            FailWith(error, "Not a regular file");
        else
            Fail(error, EFBIG);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error, std::uint64_t maxSize)
{
    const int fd = OpenRegularFile(path, maxSize, error);
    if (fd < 0)
        return false;
    struct stat info {};
    ::fstat(fd, &info);
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            return Fail(error, code);
        }
        if (got == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (content.size() + static_cast<std::size_t>(got) > maxSize) {
            ::close(fd);
            return Fail(error, EFBIG);
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    bytes = std::move(content);
    return true;
}

std::optional<std::string> FileBehindLinks(const std::string& path)
{
    // As many links on the way as the system itself follows before it calls it a loop.
    constexpr int kMostLinks = 40;
    std::string file = path;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(file.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return file; // not a link, or not there: this is the file written
        target.resize(static_cast<std::size_t>(length));
        file = target.front() == '/' ? target : ParentFolder(file) + "/" + target;
    }
    return std::nullopt;
}

std::string FileIdentity(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return "file " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    std::error_code error;
    std::filesystem::path named = FileBehindLinks(path).value_or(path);
    named = std::filesystem::absolute(named, error);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(named, error);
    return "path " + (error ? named.lexically_normal() : resolved).string();
}

bool IsSameFile(const std::string& first, const std::string& second)
{
    return FileIdentity(first) == FileIdentity(second);
}

ReplacementFile::ReplacementFile(std::string target, StaleTemporaries stale, AtSymbolicLink atLink)
    : target_(std::move(target))
{
    if (atLink == AtSymbolicLink::WriteThrough) {
        std::optional<std::string> behind = FileBehindLinks(target_);
        if (!behind) {
            error_ = SystemErrorText(ELOOP);
            return;
        }
        target_ = std::move(*behind);
    }
    folder_ = ParentFolder(target_);
    if (stale == StaleTemporaries::Clear)
        ClearStaleTemporaries(folder_);
    if (CanNameDescriptors()) {
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return;
        // Only a file system without unnamed files falls back to a named temporary.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            error_ = SystemErrorText(errno);
            return;
        }
    }
    namedTemporary_ = folder_ + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    fd_ = ::mkstemp(namedTemporary_.data());
    if (fd_ < 0) {
        error_ = SystemErrorText(errno);
        namedTemporary_.clear();
    }
}

ReplacementFile::~ReplacementFile()
{
    Discard(0, nullptr);
}

std::string ReplacementFile::ReopenPath() const
{
    return namedTemporary_.empty() ? DescriptorPath(fd_) : namedTemporary_;
}

bool ReplacementFile::Discard(int errorNumber, std::string* error)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!namedTemporary_.empty())
        ::unlink(namedTemporary_.c_str());
    namedTemporary_.clear();
    return errorNumber == 0 || Fail(error, errorNumber);
}

bool ReplacementFile::Flush(std::string* error)
{
    if (fd_ < 0)
        return FailWith(error, error_.empty() ? "No file to save" : error_.c_str());
    if (::fchmod(fd_, ModeForReplacing(target_)) != 0 || ::fsync(fd_) != 0)
        return Discard(errno, error);
    flushed_ = true;
    return true;
}

bool ReplacementFile::Commit(std::string* error, FolderFlush folderFlush)
{
    if (!flushed_ && !Flush(error))
        return false;
    if (namedTemporary_.empty() && !LinkUnderTemporaryName(fd_, folder_, namedTemporary_))
        return Discard(errno, error);
    if (::close(fd_) != 0) {
        fd_ = -1;
        return Discard(errno, error);
    }
    fd_ = -1;
    if (::rename(namedTemporary_.c_str(), target_.c_str()) != 0)
        return Discard(errno, error);
    namedTemporary_.clear();
    if (folderFlush == FolderFlush::Now)
        FlushFolder(folder_);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, AtSymbolicLink atLink)
{
    ReplacementFile file(path, ReplacementFile::StaleTemporaries::Clear, atLink);
    if (file.Descriptor() < 0)
        return FailWith(error, file.Error().c_str());
    if (!WriteAll(file.Descriptor(), bytes)) {
        const int code = errno;
        return Fail(error, code);
    }
    return file.Commit(error);
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace platform
