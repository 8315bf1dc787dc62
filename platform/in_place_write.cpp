#include "in_place_write.h"

#include "file_io.h"
#include "user_folders.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

// Bytes are copied in pieces of this size, so that an observer sees the copy go.
constexpr std::uint64_t kPieceSize = std::uint64_t{256} << 10;
// Copies of one file that saves cut short left, told apart by a number.
constexpr int kMostCopiesOfAFile = 1000;

InPlaceWriteObserver& Observer()
{
    static InPlaceWriteObserver observer;
    return observer;
}

void Tell(InPlaceStep step, std::uint64_t bytesDone)
{
    if (Observer())
        Observer()(step, bytesDone);
}

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// A copy beside the file is named by the file's number, which all its names
// share; one in the saves folder by its device too.
std::string BesideName(const struct stat& file)
{
    return ".drovane-kept-" + std::to_string(file.st_ino) + "-";
}

std::string SavesFolderName(const struct stat& file)
{
    return std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino) + "-";
}

// Whether ending is a number that NameKeptCopy gives, from 1 to kMostCopiesOfAFile.
bool IsCopyNumber(std::string_view ending)
{
    int number = 0;
    const auto [end, failure] = std::from_chars(ending.data(), ending.data() + ending.size(), number);
    return failure == std::errc() && end == ending.data() + ending.size() && ending.front() != '0' &&
           number >= 1 && number <= kMostCopiesOfAFile;
}

// Gives the whole copy in temporary its kept name, name and the first number
// that no other copy has, and leaves temporary's own name to it alone.
bool NameKeptCopy(const std::string& temporary, const std::string& name, std::string& kept)
{
    for (int number = 1; number <= kMostCopiesOfAFile; ++number) {
        kept = name + std::to_string(number);
        if (::link(temporary.c_str(), kept.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    kept.clear();
    return false;
}

bool CopyInPieces(int from, int to, std::uint64_t length, InPlaceStep step)
{
    for (std::uint64_t done = 0; done < length;) {
        const std::uint64_t piece = std::min(kPieceSize, length - done);
        if (!CopyFileBytes(from, done, to, piece))
            return false;
        done += piece;
        Tell(step, done);
    }
    return true;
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

// The old bytes of a file that is about to be written into, in a file of
// their own, flushed, until Remove. Dropped without Remove, the copy stays:
// it is what a save cut short leaves for the user.
class KeptCopy {
public:
    KeptCopy() = default;
    ~KeptCopy()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    // Copies the file open in fd, whose name is path, beside it, or into the
    // user's saves folder where its folder cannot take the copy.
    bool Make(int fd, const struct stat& file, const std::string& path, std::string* error)
    {
        const int besideFailure = MakeIn(ParentFolder(path), BesideName(file), fd, file) ? 0 : errno;
        if (besideFailure == 0)
            return true;
        std::string why;
        const std::optional<std::string> saves = UserSavesFolder(true, &why);
        if (saves && MakeIn(*saves, SavesFolderName(file), fd, file))
            return true;
        if (saves)
            why = SystemErrorText(errno);
        return Fail(error, "No copy of the file as it was could be kept while it is written (beside it: " +
                               SystemErrorText(besideFailure) + "; in " + saves.value_or(UserStateFolder()) + ": " +
                               why + ")");
    }

    const std::string& Path() const { return path_; }

    // Writes the old bytes back into the file open in fd.
    bool PutBack(int fd, std::uint64_t size) const
    {
        return ::lseek(fd, 0, SEEK_SET) == 0 && CopyFileBytes(fd_, 0, fd, size) &&
               ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
    }

    void Remove()
    {
        ::unlink(path_.c_str());
        FlushFolder(ParentFolder(path_));
        path_.clear();
    }

private:
    // The copy is made under a temporary name, so that a kept name only
    // ever names a whole copy; a save killed before then leaves a temporary
    // that later saves clear away.
    bool MakeIn(const std::string& folder, const std::string& name, int from, const struct stat& file)
    {
        std::string temporary = TemporaryNamePattern(folder);
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        const auto size = static_cast<std::uint64_t>(file.st_size);
        if (!CopyInPieces(from, fd, size, InPlaceStep::KeepingOldBytes) || ::fsync(fd) != 0 ||
            !NameKeptCopy(temporary, folder + "/" + name, path_)) {
            const int code = errno;
            ::unlink(temporary.c_str());
            ::close(fd);
            errno = code;
            return false;
        }
        // The copy's name must last before the file's first byte changes.
        FlushFolder(folder);
        fd_ = fd;
        return true;
    }

    std::string path_;
    int fd_ = -1;
};

// The user's own regular files in folder whose names are name and a unique ending.
void AddKeptCopiesIn(const std::string& folder, const std::string& name, std::vector<std::string>& copies)
{
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return;
    const int folderFd = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view entryName = entry->d_name;
        if (entryName.substr(0, name.size()) != name || !IsCopyNumber(entryName.substr(name.size())))
            continue;
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            copies.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(directory);
}

// Makes the one folder of path that is missing, or each on the way, for the user alone.
bool MakeFoldersOnTheWay(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT)
        return false;
    const std::string parent = ParentFolder(path);
    if (parent != path && !MakeFoldersOnTheWay(parent))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Whether folder, not a link, is the user's and no one else may write into it.
bool IsUsersAlone(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::optional<std::string> UserSavesFolder(bool make, std::string* error)
{
    const std::string folder = UserStateFolder() + "/Drovane/saves";
    if (make && !MakeFoldersOnTheWay(folder)) {
        Fail(error, SystemErrorText(errno));
        return std::nullopt;
    }
    // Found there rather than made, it may be a link, or of someone else.
    if (make && !IsUsersAlone(folder)) {
        Fail(error, folder + " is no folder of yours alone: a link, of another user, or one that others may write into");
        return std::nullopt;
    }
    return folder;
}

std::vector<std::string> KeptCopiesOf(const std::string& path)
{
    std::vector<std::string> copies;
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return copies;
    AddKeptCopiesIn(ParentFolder(FileBehindLinks(path).value_or(path)), BesideName(file), copies);
    AddKeptCopiesIn(*UserSavesFolder(false), SavesFolderName(file), copies);
    std::sort(copies.begin(), copies.end());
    return copies;
}

bool WriteIntoFile(int from, int target, const std::string& path, std::string* error)
{
    struct stat made {};
    struct stat old {};
    if (::fstat(from, &made) != 0 || ::fstat(target, &old) != 0)
        return Fail(error, SystemErrorText(errno));
    if (!S_ISREG(old.st_mode))
        return Fail(error, SystemErrorText(EINVAL));
    const auto size = static_cast<std::uint64_t>(made.st_size);
    if (!ReserveRoom(target, size))
        return Fail(error, SystemErrorText(errno));
    KeptCopy kept;
    if (!kept.Make(target, old, path, error))
        return false;
    Tell(InPlaceStep::WritingNewBytes, 0);
    if (::lseek(target, 0, SEEK_SET) != 0 || !CopyInPieces(from, target, size, InPlaceStep::WritingNewBytes) ||
        ::ftruncate(target, static_cast<off_t>(size)) != 0 || ::fsync(target) != 0) {
        const std::string why = SystemErrorText(errno);
        if (!kept.PutBack(target, static_cast<std::uint64_t>(old.st_size)))
            return Fail(error, why + "; the file as it was is kept in " + kept.Path());
        kept.Remove();
        return Fail(error, why);
    }
    Tell(InPlaceStep::Written, size);
    kept.Remove();
    return true;
}

InPlaceWriteObserver SetInPlaceWriteObserver(InPlaceWriteObserver observer)
{
    std::swap(Observer(), observer);
    return observer;
}

} // namespace platform
