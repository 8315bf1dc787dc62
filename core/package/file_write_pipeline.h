#pragma once

#include "compression.h"
#include "file_buffers.h"
#include "ordered_pipeline.h"
#include "platform/file_io.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace package {

// Why a file was not written.
struct FileWriteFailure {
    int errorNumber = 0; // the system's error number, when the system refused
    int zlibResult = 0;  // zlib's result, when the data could not be decompressed
    std::string text;    // what went wrong, in words
};

// Gives the bytes of file index to sink, in pieces, using the buffers as it
// needs. False with the failure filled in, or when the sink refused a piece
// (whose failure the pipeline fills in). Called on worker threads, several at
// once, each with buffers of its own.
using FileBytesSource = std::function<bool(std::size_t index, FileBuffers& buffers, const PieceSink& sink,
                                           FileWriteFailure& failure)>;

// The bytes as a source, in pieces: memory that outlasts the pipeline.
bool GiveInPieces(std::string_view bytes, const PieceSink& sink);

// Whether file index may be written ahead of its turn, on a worker thread.
using AheadOfTurn = std::function<bool(std::size_t index)>;

// How the written files are put in their targets' places.
enum class Placing {
    // By the caller, one at a time and in order (PutInPlace or Skip each):
    // what lands on disk, and when, is what writing the files one after
    // another would give.
    InTurn,
    // By the writing threads as soon as each is written; every planned file
    // is, and PutInPlace only waits for it and tells how it went.
    AsSoonAsWritten,
};

// Writes files on every core, each into a new file of its own that is flushed
// to disk and then takes its target's place. Files are written in order, only
// a few ahead of the caller when they are placed in turn, each streamed to
// disk in pieces, so that memory holds a piece of each file being written,
// never a file. An empty target plans no file. A file not
// written ahead (see AheadOfTurn) is written when its turn comes. What was not
// put in place is dropped without a trace.
class FileWritePipeline {
public:
    FileWritePipeline(std::vector<std::string> targets, FileBytesSource bytes, Placing placing,
                      AheadOfTurn aheadOfTurn = {});
    // Flushes the folders of the files put in place.
    ~FileWritePipeline();
    FileWritePipeline(const FileWritePipeline&) = delete;
    FileWritePipeline& operator=(const FileWritePipeline&) = delete;

    // Puts file index in its target's place, or waits until it is there; each
    // file in turn is put in place or skipped. False with the failure filled in.
    bool PutInPlace(std::size_t index, FileWriteFailure& failure);
    void Skip(std::size_t index);

    // Makes what was put in place so far last, flushing each folder once.
    void FlushFolders();

private:
    struct Written {
        bool attempted = false;
        bool placed = false;
        std::unique_ptr<platform::ReplacementFile> file; // empty when it failed or is in place
        FileWriteFailure failure;
    };

    void Write(std::size_t index, FileBuffers& buffers);
    bool Place(Written& written);

    const std::vector<std::string> targets_;
    const FileBytesSource bytes_;
    const Placing placing_;
    const AheadOfTurn aheadOfTurn_;
    std::vector<Written> written_;
    std::vector<FileBuffers> workerBuffers_;
    FileBuffers callerBuffers_; // for the files written on their turn
    std::mutex foldersMutex_;
    std::set<std::string> foldersToFlush_;
    OrderedPipeline pipeline_; // last: its threads stop before the rest goes
};

} // namespace package
