#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The largest file of each kind that the programs read.
inline constexpr std::uint64_t kMaxDocumentFileSize = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxPackageFileSize = std::uint64_t{4} << 30;

// Opens a file for reading only when it is a regular file of at most maxSize
// bytes; a FIFO or device is refused without waiting on it. Gives the open
// descriptor, or -1 with a clear text in error.
int OpenRegularFile(const std::string& path, std::uint64_t maxSize, std::string* error = nullptr);

// Reads a whole regular file of at most maxSize bytes. On failure gives false
// and, in error, the system's text.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr,
                   std::uint64_t maxSize = kMaxDocumentFileSize);

// What a save does where its target is a symbolic link, and whether it keeps
// the file it writes as that file was.
enum class AtSymbolicLink {
    // The link itself is replaced, and so is the file of that name: for files
    // a package brings in, which must never reach outside the folders they are
    // written into.
    Replace,
    // The file the link leads to (through every link on the way) is written,
    // in that file's own folder, and the link stays: for every file whose name
    // the user chose. The file stays the one it was: where putting a new file
    // in its place would change its owner, its group or its mode, or would
    // part it from its other hard links, the bytes are written into it.
    WriteThrough,
};
// Either way, the links of the folders on the way, and with WriteThrough the
// last name's, are followed only as platform::MayFollowLink (link_rule.h)
// allows: a save on the way through a link that another user planted in a
// sticky folder that every user may write into is refused, naming the link
// and its owner, before anything is written.

// The file that a save through path writes with AtSymbolicLink::WriteThrough:
// path itself, or where the symbolic links on the way lead (a relative link
// from the link's own folder), without a link left on the way
// (platform::FollowLinks). Nothing when the links go round in a loop.
std::optional<std::string> FileBehindLinks(const std::string& path);

// A key that two paths share exactly when they name one file, as the file
// system tells: for a file that is there, its device and number, found through
// links; for one that is not, its absolute path with "." and "..", doubled
// slashes and the links on the way taken out.
std::string FileIdentity(const std::string& path);

// Whether two paths name one file (FileIdentity).
bool IsSameFile(const std::string& first, const std::string& second);

// What a file was when it was last looked at: which file, its length and when
// its bytes last changed. Another process that writes or replaces the file
// changes it.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};

// The version of the file path names, through links; nothing when there is none.
std::optional<FileVersion> CurrentFileVersion(const std::string& path);

// A new file that takes a target's place only when it is complete. Where the
// file system allows it the file has no name until then, so a process killed
// while writing leaves nothing behind; elsewhere it has a hidden temporary
// name, and temporaries of that kind left by earlier saves are cleared away
// once they are a few minutes old. Dropped without Commit, it leaves the
// target as it was.
//
// A target that is a read-only file or that this process may not open for
// writing is never replaced: the descriptor is -1 and Error says why. A file
// is read-only when no write permission of its mode applies to the process,
// as "ls -l" shows it (the owner's, the group's or the others' bits, by the
// class the process is in), and for root when its mode has no write bit at
// all, as a read-only attribute holds for an administrator too.
//
// With AtSymbolicLink::WriteThrough, a target that a new file could not stand
// in for (see there) is written in place at Commit, from the complete file,
// once room for all of it is reserved on the disk: a disk that is full
// refuses the save before a byte of the target changes.
class ReplacementFile {
public:
    // Whether the folder's old temporaries are cleared first, or were cleared
    // by the caller (ClearStaleTemporaries) once for many files.
    enum class StaleTemporaries { Clear, ClearedByCaller };

    explicit ReplacementFile(std::string target, StaleTemporaries stale = StaleTemporaries::Clear,
                             AtSymbolicLink atLink = AtSymbolicLink::Replace);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // -1 when the file could not be made; error then holds why.
    int Descriptor() const { return fd_; }
    const std::string& Error() const { return error_; }
    // A path that opens this same file again while it is being written.
    std::string ReopenPath() const;

    // Gives the file the mode of the regular file it replaces (permission bits
    // only) or the usual one and flushes it to disk, ahead of Commit, which
    // then does not do it again. False with the system's text in error; the
    // file is dropped then.
    bool Flush(std::string* error = nullptr);

    enum class FolderFlush { Now, Later };

    // Flushes the file unless Flush did, puts it in the target's place and
    // flushes the folder, or leaves that to the caller (FlushFolder), who may
    // do it once for many files. False with the system's text in error.
    bool Commit(std::string* error = nullptr, FolderFlush folderFlush = FolderFlush::Now);

    // The folder the target is in.
    const std::string& Folder() const { return folder_; }
    // The file put in place: the target, or the file its links lead to.
    const std::string& Target() const { return target_; }

private:
    bool Discard(int errorNumber, std::string* error);
    void OpenTemporary();
    bool WriteIntoTarget(std::string* error, FolderFlush folderFlush);
    bool PutInPlace(std::string* error, FolderFlush folderFlush);

    std::string target_;
    std::string folder_;
    std::string namedTemporary_; // empty while the file has no name
    int fd_ = -1;
    bool flushed_ = false;
    bool inPlace_ = false;
    std::string error_;
};

// Removes the temporaries of our own that saves killed part-way left in a
// folder, once they are a few minutes old.
void ClearStaleTemporaries(const std::string& folder);

// The folder a path names a file in: "." for a bare name.
std::string ParentFolder(const std::string& path);

// The running program's own file as the system names it (bytes, which need
// not be UTF-8 text); empty when the system does not say.
std::string RunningProgramFile();

// Makes the names put into a folder last: what Commit does unless told to
// leave it.
void FlushFolder(const std::string& folder);

// Writes a file so that it is never half-written: the bytes go to a
// ReplacementFile, which is flushed and put in the target's place. A failure
// leaves the old file whole and gives the system's text in error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         AtSymbolicLink atLink = AtSymbolicLink::Replace);

// Writes every byte to an open descriptor, going on after interruptions;
// false (errno set) when the system refuses.
bool WriteAll(int fd, std::string_view bytes);

// Copies length bytes from offset of from to the current position of to,
// within the kernel where it can; false with errno set (EIO when from ends
// first).
bool CopyFileBytes(int from, std::uint64_t offset, int to, std::uint64_t length);

// A name that comes from a file may become a path only when it is a plain file
// name: not empty, no '/', '\' or ':', not "." or "..", no control characters.
bool IsPlainFileName(std::string_view name);

// The system's text for an error number (strerror).
std::string SystemErrorText(int errorNumber);

} // namespace platform
