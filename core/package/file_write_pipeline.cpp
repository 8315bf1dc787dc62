/*
 * Writes each target as a ReplacementFile, on pipeline_'s workers or, for files no worker
 * attempted, on the caller's thread in PutInPlace. Each file's bytes come from bytes_ through a
 * sink that writes them to the file's descriptor. A flushed file waits in written_ until it is
 * placed, either at once under AsSoonAsWritten or when the caller reaches it in PutInPlace.
 * Commits defer their folder flushes: Place collects the folders under foldersMutex_, and
 * FlushFolders, also run by the destructor, flushes each one once.
 */
#include "file_write_pipeline.h"

#include "parallel_for.h"

#include <cerrno>
#include <new>

namespace package {

namespace {

bool SystemRefused(FileWriteFailure& failure, int errorNumber, std::string text)
{
    // Falls back to EIO so every failure carries a nonzero number. Returning false lets callers
    // return this call.
    failure.errorNumber = errorNumber != 0 ? errorNumber : EIO;
    failure.text = std::move(text);
    return false;
}

// Old temporaries are cleared from each folder once, not for every file.
void ClearEachFolder(const std::vector<std::string>& targets)
{
    std::set<std::string> folders;
    for (const auto& target : targets) {
        if (target.empty())
            continue;
        // Only the first target in a folder inserts it, so three targets in one folder clear it
        // once.
        if (const auto [folder, isNew] = folders.insert(platform::ParentFolder(target)); isNew)
            platform::ClearStaleTemporaries(*folder);
    }
}

} // namespace

bool GiveInPieces(std::string_view bytes, const PieceSink& sink)
{
    // For example, 2.5 MiB goes out as 1, 1 and 0.5 MiB; empty bytes make no call and succeed.
    for (std::size_t done = 0; done < bytes.size(); done += kPieceSize) {
        if (!sink(bytes.substr(done, kPieceSize)))
            return false;
    }
    return true;
}

FileWritePipeline::FileWritePipeline(std::vector<std::string> targets, FileBytesSource bytes, Placing placing,
                                     AheadOfTurn aheadOfTurn)
    : targets_(std::move(targets)), bytes_(std::move(bytes)), placing_(placing),
      aheadOfTurn_(std::move(aheadOfTurn)), written_(targets_.size()),
      workerBuffers_(ParallelWorkers(targets_.size())),
      pipeline_(
          targets_.size(),
          [this](std::size_t index, std::size_t worker) {
              // Empty targets and files that aheadOfTurn_ declines stay unattempted, for
              // PutInPlace to write on the caller's thread.
              if (targets_[index].empty() || (aheadOfTurn_ && !aheadOfTurn_(index)))
                  return;
              Write(index, workerBuffers_[worker]);
              if (placing_ == Placing::AsSoonAsWritten)
                  Place(written_[index]);
          },
          {}, UINT64_MAX,
          // Files placed as soon as they are written hold nothing while they wait for the caller.
          placing == Placing::AsSoonAsWritten ? targets_.size() : 0)
{
    ClearEachFolder(targets_);
}

FileWritePipeline::~FileWritePipeline()
{
    FlushFolders();
}

void FileWritePipeline::Write(std::size_t index, FileBuffers& buffers)
{
    Written& written = written_[index];
    // Marked first, so PutInPlace never writes the same file again, even after a failed attempt.
    written.attempted = true;
    try {
        auto file = std::make_unique<platform::ReplacementFile>(
            targets_[index], platform::ReplacementFile::StaleTemporaries::ClearedByCaller);
        if (file->Descriptor() < 0) {
            SystemRefused(written.failure, errno, file->Error());
            return;
        }
        int writeError = 0;
        const PieceSink sink = [&](std::string_view piece) {
            if (platform::WriteAll(file->Descriptor(), piece))
                return true;
            writeError = errno != 0 ? errno : EIO;
            return false;
        };
        // When the sink's write failed, the system's error replaces whatever failure bytes_
        // recorded.
        if (!bytes_(index, buffers, sink, written.failure)) {
            if (writeError != 0)
                SystemRefused(written.failure, writeError, platform::SystemErrorText(writeError));
            return;
        }
        std::string error;
        if (!file->Flush(&error)) {
            SystemRefused(written.failure, errno, error);
            return;
        }
        // Only a fully written and flushed file reaches written.file, so after any failure Place
        // finds nothing and returns false.
        written.file = std::move(file);
    } catch (const std::bad_alloc&) {
        SystemRefused(written.failure, ENOMEM, platform::SystemErrorText(ENOMEM));
    }
}

bool FileWritePipeline::Place(Written& written)
{
    // Moving the file out means it is committed at most once and released when Place returns,
    // whether the commit succeeded or not.
    const auto file = std::move(written.file);
    if (file == nullptr)
        return false;
    std::string error;
    if (!file->Commit(&error, platform::ReplacementFile::FolderFlush::Later))
        return SystemRefused(written.failure, errno, error);
    // Workers may place files at the same time, so the shared folder set needs the lock.
    std::lock_guard lock(foldersMutex_);
    foldersToFlush_.insert(file->Folder());
    written.placed = true;
    return true;
}

bool FileWritePipeline::PutInPlace(std::size_t index, FileWriteFailure& failure)
{
    pipeline_.WaitFor(index);
    Written& written = written_[index];
    // A file the workers left untouched is written here with the caller's own buffers.
    if (!written.attempted)
        Write(index, callerBuffers_);
    // Under AsSoonAsWritten a worker may already have placed it.
    if (!written.placed)
        Place(written);
    if (!written.placed)
        failure = written.failure;
    return written.placed;
}

void FileWritePipeline::Skip(std::size_t index)
{
    pipeline_.WaitFor(index);
    // The written file is released without Commit, so it is never placed.
    written_[index].file.reset();
}

void FileWritePipeline::FlushFolders()
{
    // Each folder is flushed once, however many files went into it. Clearing the set means the
    // destructor's call flushes only folders added since.
    std::lock_guard lock(foldersMutex_);
    for (const auto& folder : foldersToFlush_)
        platform::FlushFolder(folder);
    foldersToFlush_.clear();
}

} // namespace package
