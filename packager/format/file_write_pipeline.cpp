/*
 * A worker thread runs the OrderedPipeline's job for each index and leaves the result, a flushed
 * ReplacementFile or a failure, in written_. PutInPlace is called in index order: it waits for
 * that job, writes the file itself if the job passed it by, and then commits the file with the
 * folder flush put off. The folders of committed files gather in a set, and FlushFolders flushes
 * each of them once; the destructor calls it too.
 */
#include "file_write_pipeline.h"

#include <cerrno>
#include <new>

namespace packager {

namespace {

bool SystemRefused(FileWriteFailure& failure, int errorNumber, std::string text)
{
    // A zero errno becomes EIO, so a refusal always carries a nonzero number; returning false lets
    // callers write return SystemRefused(...).
    failure.errorNumber = errorNumber != 0 ? errorNumber : EIO;
    failure.text = std::move(text);
    return false;
}

} // namespace

FileWritePipeline::FileWritePipeline(std::vector<std::string> targets, FileBytesSource bytes, AheadOfTurn aheadOfTurn)
    : targets_(std::move(targets)), bytes_(std::move(bytes)), aheadOfTurn_(std::move(aheadOfTurn)),
      written_(targets_.size()), pipeline_(targets_.size(), [this](std::size_t index) {
          // An index skipped here keeps attempted false, so PutInPlace writes it later on the
          // caller's thread.
          if (!targets_[index].empty() && (!aheadOfTurn_ || aheadOfTurn_(index)))
              Write(index);
      })
{
}

FileWritePipeline::~FileWritePipeline()
{
    FlushFolders();
}

void FileWritePipeline::Write(std::size_t index)
{
    Written& written = written_[index];
    written.attempted = true;
    try {
        std::string buffer;
        std::string_view data;
        if (!bytes_(index, buffer, data, written.failure))
            return;
        auto file = std::make_unique<platform::ReplacementFile>(targets_[index]);
        if (file->Descriptor() < 0) {
            SystemRefused(written.failure, errno, file->Error());
            return;
        }
        if (!platform::WriteAll(file->Descriptor(), data)) {
            // errno is saved before SystemErrorText can change it.
            const int code = errno;
            SystemRefused(written.failure, code, platform::SystemErrorText(code));
            return;
        }
        // The bytes are no longer needed once written, so their memory is let go before the flush.
        buffer = {};
        std::string error;
        if (!file->Flush(&error)) {
            SystemRefused(written.failure, errno, error);
            return;
        }
        written.file = std::move(file);
    } catch (const std::bad_alloc&) {
        SystemRefused(written.failure, ENOMEM, platform::SystemErrorText(ENOMEM));
    }
}

bool FileWritePipeline::PutInPlace(std::size_t index, FileWriteFailure& failure)
{
    pipeline_.WaitFor(index);
    Written& written = written_[index];
    if (!written.attempted)
        Write(index);
    // Moved out, so the slot no longer owns the file whatever happens next.
    const auto file = std::move(written.file);
    if (file == nullptr) {
        failure = written.failure;
        return false;
    }
    std::string error;
    if (!file->Commit(&error, platform::ReplacementFile::FolderFlush::Later))
        return SystemRefused(failure, errno, error);
    foldersToFlush_.insert(file->Folder());
    return true;
}

void FileWritePipeline::Skip(std::size_t index)
{
    pipeline_.WaitFor(index);
    // Waits first so that no worker is still filling the slot that is dropped.
    written_[index].file.reset();
}

void FileWritePipeline::FlushFolders()
{
    for (const auto& folder : foldersToFlush_)
        platform::FlushFolder(folder);
    foldersToFlush_.clear();
}

} // namespace packager
