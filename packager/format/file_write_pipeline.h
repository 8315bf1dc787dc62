#pragma once

#include "ordered_pipeline.h"
#include "platform/file_io.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace packager {

// Why a file was not written.
struct FileWriteFailure {
    int errorNumber = 0; // the system's error number, when the system refused
    int zlibResult = 0;  // zlib's result, when the data could not be decompressed
    std::string text;    // what went wrong, in words
};

// Gives the bytes of file index: fills buffer and points bytes at it, or points
// bytes at memory that outlasts the pipeline. False with the failure filled
// in. Called on worker threads, several at once.
using FileBytesSource =
    std::function<bool(std::size_t index, std::string& buffer, std::string_view& bytes, FileWriteFailure& failure)>;

// Whether file index may be written ahead of its turn, on a worker thread.
using AheadOfTurn = std::function<bool(std::size_t index)>;

// Writes files on every core, each into a new file of its own that is flushed
// to disk, while the caller puts them in their targets' places one at a time
// and in order: what lands on disk, and when, is what writing them one after
// another would give. Only a few files are written ahead of the caller, so
// memory holds a few files' data, never the sum. An empty target plans no
// file. A file not written ahead (see AheadOfTurn) is written when its turn
// comes. What was not put in place is dropped without a trace.
class FileWritePipeline {
public:
    FileWritePipeline(std::vector<std::string> targets, FileBytesSource bytes, AheadOfTurn aheadOfTurn = {});
    // Flushes the folders of the files put in place.
    ~FileWritePipeline();
    FileWritePipeline(const FileWritePipeline&) = delete;
    FileWritePipeline& operator=(const FileWritePipeline&) = delete;

    // Puts file index in its target's place; every file in turn is put in
    // place or skipped. False with the failure filled in.
    bool PutInPlace(std::size_t index, FileWriteFailure& failure);
    void Skip(std::size_t index);

    // Makes what was put in place so far last, flushing each folder once.
    void FlushFolders();

private:
    struct Written {
        bool attempted = false;
        std::unique_ptr<platform::ReplacementFile> file; // empty when it failed
        FileWriteFailure failure;
    };

    void Write(std::size_t index);

    const std::vector<std::string> targets_;
    const FileBytesSource bytes_;
    const AheadOfTurn aheadOfTurn_;
    std::vector<Written> written_;
    std::set<std::string> foldersToFlush_;
    OrderedPipeline pipeline_; // last: its threads stop before the rest goes
};

} // namespace packager
