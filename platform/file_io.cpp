#include "file_io.h"

#include "link_rule.h"

#include <algorithm>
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
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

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

namespace {

bool CopyThroughBuffer(int from, std::uint64_t offset, int to, std::uint64_t length)
{
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1 << 20)), '\0');
    while (length > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        const ssize_t got = ::pread(from, buffer.data(), want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

bool CopyFileBytes(int from, std::uint64_t offset, int to, std::uint64_t length)
{
    auto at = static_cast<off_t>(offset);
    while (length > 0) {
        const ssize_t copied = ::copy_file_range(from, &at, to, nullptr, static_cast<std::size_t>(length), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return CopyThroughBuffer(from, static_cast<std::uint64_t>(at), to, length);
        if (copied <= 0) {
            if (copied == 0)
                errno = EIO;
            return false;
        }
        length -= static_cast<std::uint64_t>(copied);
    }
    return true;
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
    LinksFollowed followed = FollowLinks(path);
    if (followed.loop)
        return std::nullopt;
    return std::move(followed.file);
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

std::optional<FileVersion> CurrentFileVersion(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileVersion version;
    version.device = static_cast<std::uint64_t>(info.st_dev);
    version.inode = static_cast<std::uint64_t>(info.st_ino);
    version.size = static_cast<std::uint64_t>(info.st_size);
    version.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    version.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return version;
}

namespace {

bool IsInGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

bool IsReadOnlyMode(const struct stat& info)
{
    const uid_t user = ::geteuid();
    if (user == 0)
        return (info.st_mode & 0222) == 0;
    if (info.st_uid == user)
        return (info.st_mode & S_IWUSR) == 0;
    if (IsInGroup(info.st_gid))
        return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

// Why a regular file that a save would replace must be left alone: it is
// read-only by its mode, or the system would not open it for writing (its
// access lists, a read-only mount, an immutable file). Zero
// when it may be replaced or is not there (or is no regular file, which the
// save replaces or fails on as before).
int WhyNotReplaceable(const std::string& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    if (IsReadOnlyMode(info))
        return EACCES;
    // Asked, not tried: opening the file for writing would tell whoever
    // watches it that it was written.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

// Whether the new file, put in the target's place, would be the file the
// target is to everyone else: alone under its name, of its owner and group
// (which the new file is given where the system allows it). The mode is
// given by Flush.
bool NewFileCanStandIn(const std::string& target, int fd)
{
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return true;
    if (old.st_nlink > 1)
        return false;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Makes sure the disk has room for size bytes of the file before any of its
// bytes are overwritten. False, with errno set, when it has not.
bool ReserveRoom(int fd, std::uint64_t size)
{
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // A file system that cannot reserve room is asked how much it has left.
    struct stat info {};
    struct statvfs disk {};
    if (::fstat(fd, &info) != 0 || ::fstatvfs(fd, &disk) != 0)
        return true;
    const auto old = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t growth = size > old ? size - old : 0;
    if (static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize >= growth)
        return true;
    errno = ENOSPC;
    return false;
}

} // namespace

ReplacementFile::ReplacementFile(std::string target, StaleTemporaries stale, AtSymbolicLink atLink)
    : target_(std::move(target))
{
    LinksFollowed followed =
        FollowLinks(target_, atLink == AtSymbolicLink::WriteThrough ? LastName::Followed : LastName::Kept);
    if (followed.loop || followed.Refused()) {
        error_ = followed.loop ? SystemErrorText(ELOOP) : RefusedLinkText(followed.refusedLink, followed.refusedOwner);
        errno = followed.loop ? ELOOP : EACCES;
        return;
    }
    target_ = std::move(followed.file);
    folder_ = ParentFolder(target_);
    if (const int refusal = WhyNotReplaceable(target_); refusal != 0) {
        error_ = SystemErrorText(refusal);
        errno = refusal; // as a failed open would leave it, for callers that tell errors apart
        return;
    }
    if (stale == StaleTemporaries::Clear)
        ClearStaleTemporaries(folder_);
    OpenTemporary();
    if (fd_ >= 0 && atLink == AtSymbolicLink::WriteThrough)
        inPlace_ = !NewFileCanStandIn(target_, fd_);
}

void ReplacementFile::OpenTemporary()
{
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
    // Written in place, the target keeps its own mode, and is flushed itself.
    if (!inPlace_ && (::fchmod(fd_, ModeForReplacing(target_)) != 0 || ::fsync(fd_) != 0))
        return Discard(errno, error);
    flushed_ = true;
    return true;
}

bool ReplacementFile::Commit(std::string* error, FolderFlush folderFlush)
{
    if (!flushed_ && !Flush(error))
        return false;
    if (inPlace_)
        return WriteIntoTarget(error, folderFlush);
    return PutInPlace(error, folderFlush);
}

bool ReplacementFile::WriteIntoTarget(std::string* error, FolderFlush folderFlush)
{
    const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (out < 0 && errno == ENOENT) {
        // Gone since the save began: there is nothing left to keep.
        inPlace_ = false;
        if (::fchmod(fd_, UsualMode()) != 0 || ::fsync(fd_) != 0)
            return Discard(errno, error);
        return PutInPlace(error, folderFlush);
    }
    if (out < 0)
        return Discard(errno, error);
    struct stat made {};
    struct stat there {};
    bool written = ::fstat(fd_, &made) == 0 && ::fstat(out, &there) == 0;
    if (written && !S_ISREG(there.st_mode)) {
        errno = EINVAL;
        written = false;
    }
    const auto size = static_cast<std::uint64_t>(made.st_size);
    written = written && ReserveRoom(out, size) && CopyFileBytes(fd_, 0, out, size) &&
              ::ftruncate(out, static_cast<off_t>(size)) == 0 && ::fsync(out) == 0;
    const int code = errno;
    if (::close(out) != 0 && written)
        return Discard(errno, error);
    return written ? Discard(0, nullptr) : Discard(code, error);
}

bool ReplacementFile::PutInPlace(std::string* error, FolderFlush folderFlush)
{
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
