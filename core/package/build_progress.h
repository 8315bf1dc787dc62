#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace package {

// How far a package being written has come, and whether whoever watches it
// asked it to stop: written by the build's threads, read and cancelled from
// any other.
class BuildProgress {
public:
    struct Counts {
        std::size_t files = 0;     // files to package
        std::size_t filesDone = 0; // files written into the package
        std::uint64_t bytes = 0;   // their bytes, as they were checked
        std::uint64_t bytesDone = 0;
    };

    void Begin(std::size_t files, std::uint64_t bytes)
    {
        files_ = files;
        bytes_ = bytes;
        filesDone_ = 0;
        bytesDone_ = 0;
    }
    // Bytes of the files read (and compressed, where they are).
    void AddBytes(std::uint64_t bytes) { bytesDone_ += bytes; }
    void FileDone() { ++filesDone_; }

    Counts Now() const { return {files_, filesDone_, bytes_, bytesDone_}; }

    // The build stops at its next piece and leaves any old file as it was.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    std::atomic<std::size_t> files_{0};
    std::atomic<std::size_t> filesDone_{0};
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> bytesDone_{0};
    std::atomic<bool> cancelled_{false};
};

} // namespace package
