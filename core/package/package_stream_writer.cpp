#include "package_stream_writer.h"

#include "compression.h"
#include "ordered_pipeline.h"
#include "platform/file_io.h"
#include "scratch_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace package {

namespace {

// Threads that compress at once, each holding a piece of its file, a piece of
// its stream and zlib's state (under a megabyte together), so that memory
// stays bounded on a machine of any number of cores.
constexpr std::size_t kMaxCompressionThreads = 64;

// Uncompressed files are copied in runs of this size, between which a
// Cancel is seen and the progress moves on.
constexpr std::uint64_t kCopyRun = std::uint64_t{4} << 20;

SourceReadWatcher& Watcher()
{
    static SourceReadWatcher watcher;
    return watcher;
}

void WatchRead(const PackageSource& source, std::uint64_t bytesRead)
{
    if (const SourceReadWatcher& watcher = Watcher())
        watcher(source, bytesRead);
}

// A source as its reading began. One whose size or modification time is not
// the same once it has been read, or that gave another number of bytes than
// it had, changed on the way: the bytes read are no version of it.
struct SourceState {
    std::uint64_t size = 0;
    timespec modified{};
};

bool StateOf(int fd, SourceState& state)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    state.size = static_cast<std::uint64_t>(info.st_size);
    state.modified = info.st_mtim;
    return true;
}

// How the source changed since its reading began, naming it; empty when it
// did not. bytesRead, when given, is how many bytes the reading gave.
std::string ChangeOf(const PackageSource& source, int fd, const SourceState& began,
                     std::optional<std::uint64_t> bytesRead)
{
    SourceState now;
    if (!StateOf(fd, now))
        return {};
    std::string how;
    if (now.size != began.size)
        how = "it had " + std::to_string(began.size) + " bytes when the build began to read it and " +
              std::to_string(now.size) + " at the end";
    else if (now.modified.tv_sec != began.modified.tv_sec || now.modified.tv_nsec != began.modified.tv_nsec)
        how = "it was modified before the build had read all of it";
    else if (bytesRead && *bytesRead != began.size)
        how = "it had " + std::to_string(began.size) + " bytes, but reading it gave " + std::to_string(*bytesRead);
    if (how.empty())
        return {};
    return source.Path + " changed while it was read for the package: " + how +
           ". Build again once it no longer changes";
}

// One source as read and compressed: its stream waits in the scratch file.
struct Prepared {
    enum class Outcome { Ready, Unreadable, Changed, CompressionFailed, ScratchFailed, Stopped };
    Outcome outcome = Outcome::Ready;
    std::string readError; // or how the source changed
    int zlibResult = kZlibOk;
    int errorNumber = 0;
    std::uint64_t size = 0;
    std::uint64_t storedLength = 0;
    std::vector<ScratchExtent> stored;
};

// Writes through a small buffer so that the many short record fields do not
// each cost a system call; tracks the file offset for the layout.
class OutputFile {
public:
    OutputFile(int fd, std::uint64_t offset) : fd_(fd), offset_(offset) {}

    int Descriptor() const { return fd_; }
    std::uint64_t Offset() const { return offset_ + buffer_.size(); }

    void AppendLittleEndian(std::uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            buffer_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    bool Append(std::string_view bytes)
    {
        if (bytes.size() < kBufferSize) {
            buffer_ += bytes;
            return buffer_.size() < kBufferSize || Flush();
        }
        return Flush() && WriteAll(bytes);
    }

    // Bytes that copy puts at the descriptor's position itself.
    template <typename Copy>
    bool AppendCopied(std::uint64_t length, Copy copy)
    {
        if (!Flush())
            return false;
        if (!copy()) {
            error_ = errno;
            return false;
        }
        offset_ += length;
        return true;
    }

    bool Flush()
    {
        const bool written = WriteAll(buffer_);
        buffer_.clear();
        return written;
    }

    int ErrorNumber() const { return error_; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // A failed write fails every later one, so no gap goes unnoticed.
    bool WriteAll(std::string_view bytes)
    {
        if (error_ != 0)
            return false;
        if (!platform::WriteAll(fd_, bytes)) {
            error_ = errno;
            return false;
        }
        offset_ += bytes.size();
        return true;
    }

    int fd_;
    std::uint64_t offset_;
    std::string buffer_;
    int error_ = 0;
};

// Reads and compresses sources on worker threads, ahead of the writer, each
// in pieces into the scratch file; the writer takes them in order. Memory
// holds each thread's pieces and the places of the streams, never a file,
// so every file may be ahead: while one large file holds the writer, the
// other cores go on with all the rest.
class SourcePipeline {
public:
    SourcePipeline(const std::vector<PackageSource>& sources, const ZlibApi& zlib, ScratchFile& scratch,
                   BuildProgress& progress)
        : sources_(sources), zlib_(zlib), scratch_(scratch), progress_(progress), prepared_(sources.size()),
          pieces_(PipelineThreads(sources.size(), kMaxCompressionThreads)),
          pipeline_(
              sources.size(), [this](std::size_t index, std::size_t worker) { Prepare(index, pieces_[worker]); }, {},
              UINT64_MAX, std::max<std::size_t>(sources.size(), 1), kMaxCompressionThreads)
    {
    }

    // What is still being read stops at its next piece.
    ~SourcePipeline() { stopping_ = true; }

    // Waits for source index (taken in order) and hands it over.
    Prepared Take(std::size_t index)
    {
        pipeline_.WaitFor(index);
        return std::move(prepared_[index]);
    }

private:
    struct Pieces {
        std::string read;
        std::string room;
    };

    bool Stopping() const { return stopping_ || progress_.Cancelled(); }

    void Prepare(std::size_t index, Pieces& pieces)
    {
        Prepared& result = prepared_[index];
        const PackageSource& input = sources_[index];
        const int fd = platform::OpenRegularFile(input.Path, kMaxFileSize, &result.readError);
        if (fd < 0) {
            result.outcome = Prepared::Outcome::Unreadable;
            return;
        }
        SourceState began;
        if (!StateOf(fd, began)) {
            Unreadable(result, errno);
            ::close(fd);
            return;
        }
        int readError = 0;
        const PieceSource source = [&](std::string_view& piece) {
            if (Stopping())
                return false;
            if (!ReadPiece(fd, pieces.read, readError))
                return false;
            result.size += pieces.read.size();
            if (result.size > kMaxFileSize) {
                readError = EFBIG;
                return false;
            }
            progress_.AddBytes(pieces.read.size());
            if (!pieces.read.empty())
                WatchRead(input, result.size);
            piece = pieces.read;
            return true;
        };
        const PieceSink sink = [&](std::string_view piece) {
            ScratchExtent extent;
            if (!scratch_.Append(piece, extent)) {
                result.errorNumber = errno;
                return false;
            }
            if (!result.stored.empty() && result.stored.back().offset + result.stored.back().length == extent.offset)
                result.stored.back().length += extent.length;
            else
                result.stored.push_back(extent);
            return true;
        };
        const PiecewiseResult made = CompressInPieces(zlib_, source, pieces.room, sink);
        const bool stopped = made.sourceFailed && readError == 0;
        // Only a read that ran to the end of the source tells how many bytes it gave.
        const bool readToTheEnd = !made.sourceFailed && !made.sinkFailed && made.zlibResult == kZlibOk;
        const std::string change =
            stopped ? std::string()
                    : ChangeOf(input, fd, began, readToTheEnd ? std::optional(result.size) : std::nullopt);
        ::close(fd);
        if (stopped)
            result.outcome = Prepared::Outcome::Stopped;
        else if (!change.empty()) {
            result.outcome = Prepared::Outcome::Changed;
            result.readError = change;
        } else if (made.sourceFailed)
            Unreadable(result, readError);
        else if (made.sinkFailed)
            result.outcome = Prepared::Outcome::ScratchFailed;
        else if (made.zlibResult != kZlibOk) {
            result.outcome = Prepared::Outcome::CompressionFailed;
            result.zlibResult = made.zlibResult;
        }
        result.storedLength = made.produced;
    }

    static bool ReadPiece(int fd, std::string& piece, int& readError)
    {
        piece.resize(kCompressionPieceSize);
        std::size_t filled = 0;
        while (filled < piece.size()) {
            const ssize_t got = ::read(fd, piece.data() + filled, piece.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                readError = errno;
                return false;
            }
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        piece.resize(filled);
        return true;
    }

    static void Unreadable(Prepared& result, int errorNumber)
    {
        result.outcome = Prepared::Outcome::Unreadable;
        result.readError = platform::SystemErrorText(errorNumber);
    }

    const std::vector<PackageSource>& sources_;
    const ZlibApi& zlib_;
    ScratchFile& scratch_;
    BuildProgress& progress_;
    std::atomic<bool> stopping_{false};
    std::vector<Prepared> prepared_;
    std::vector<Pieces> pieces_; // one for each thread
    OrderedPipeline pipeline_;   // last: its threads stop before the rest goes
};

PackageWriteResult TooBig(std::string problem)
{
    return {PackageWriteStatus::DoesNotFit, 0, std::move(problem)};
}

PackageWriteResult CannotWrite(int errorNumber)
{
    return {PackageWriteStatus::CannotWrite, 0, platform::SystemErrorText(errorNumber)};
}

PackageWriteResult Cancelled()
{
    return {PackageWriteStatus::Cancelled, 0, {}};
}

std::string HeaderProblem(const Package& header, const std::vector<PackageSource>& sources)
{
    Package names;
    names.Title = header.Title;
    names.Files.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        names.Files[i].Name = sources[i].Name;
    return PackageFieldProblem(names);
}

void AppendRecordStart(OutputFile& out, const std::string& name, std::uint64_t size)
{
    out.AppendLittleEndian(static_cast<std::uint32_t>(name.size()), 2);
    out.Append(name);
    out.AppendLittleEndian(static_cast<std::uint32_t>(size), 4);
}

// The compressed files in order, each as soon as its stream is ready.
PackageWriteResult WriteCompressedFiles(const std::vector<PackageSource>& sources, const ZlibApi& zlib,
                                        OutputFile& out, const std::string& scratchFolder, PackageLayout& written,
                                        std::size_t* failedSource, BuildProgress& progress)
{
    ScratchFile scratch(scratchFolder);
    if (scratch.Descriptor() < 0)
        return {PackageWriteStatus::CannotWrite, 0, scratch.Error()};
    SourcePipeline pipeline(sources, zlib, scratch, progress);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Prepared file = pipeline.Take(i);
        const std::string& name = sources[i].Name;
        switch (file.outcome) {
        case Prepared::Outcome::Ready:
            break;
        case Prepared::Outcome::Unreadable:
        case Prepared::Outcome::Changed:
            if (failedSource != nullptr)
                *failedSource = i;
            return {file.outcome == Prepared::Outcome::Changed ? PackageWriteStatus::SourceChanged
                                                               : PackageWriteStatus::CannotReadSource,
                    0, file.readError};
        case Prepared::Outcome::CompressionFailed:
            return {PackageWriteStatus::CompressionFailed, file.zlibResult,
                    "\"" + name + "\" cannot be compressed (zlib error " + std::to_string(file.zlibResult) + ")"};
        case Prepared::Outcome::ScratchFailed:
            return CannotWrite(file.errorNumber);
        case Prepared::Outcome::Stopped:
            return Cancelled();
        }
        AppendRecordStart(out, name, file.size);
        if (file.size > 0) {
            if (file.storedLength > kMaxFileSize)
                return TooBig("\"" + name + "\" is too large to be stored compressed");
            out.AppendLittleEndian(static_cast<std::uint32_t>(file.storedLength), 4);
        }
        written.Files.push_back({name, static_cast<std::size_t>(file.size), out.Offset(),
                                 file.size > 0 ? static_cast<std::size_t>(file.storedLength) : 0});
        for (const ScratchExtent& extent : file.stored) {
            // An empty file's record ends with its size.
            if (file.size > 0 &&
                !out.AppendCopied(extent.length, [&] { return scratch.CopyTo(extent, out.Descriptor()); }))
                return CannotWrite(out.ErrorNumber());
            scratch.Release(extent);
        }
        progress.FileDone();
    }
    return {};
}

// The uncompressed files in order, each copied straight from its source.
PackageWriteResult CopyFiles(const std::vector<PackageSource>& sources, OutputFile& out, PackageLayout& written,
                             std::size_t* failedSource, BuildProgress& progress)
{
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const PackageSource& source = sources[i];
        auto failed = [&](PackageWriteStatus status, std::string problem) {
            if (failedSource != nullptr)
                *failedSource = i;
            return PackageWriteResult{status, 0, std::move(problem)};
        };
        std::string problem;
        const int fd = platform::OpenRegularFile(source.Path, kMaxFileSize, &problem);
        if (fd < 0)
            return failed(PackageWriteStatus::CannotReadSource, problem);
        SourceState began;
        if (!StateOf(fd, began)) {
            const int error = errno;
            ::close(fd);
            return failed(PackageWriteStatus::CannotReadSource, platform::SystemErrorText(error));
        }
        // A copy cut short by a source that shrank is its change, not a fault of the package's disk.
        auto stop = [&](PackageWriteResult result, std::optional<std::uint64_t> bytesRead) {
            std::string change = ChangeOf(source, fd, began, bytesRead);
            ::close(fd);
            return change.empty() ? result : failed(PackageWriteStatus::SourceChanged, std::move(change));
        };
        const std::uint64_t size = began.size;
        AppendRecordStart(out, source.Name, size);
        written.Files.push_back({source.Name, static_cast<std::size_t>(size), out.Offset(),
                                 static_cast<std::size_t>(size)});
        for (std::uint64_t done = 0; done < size;) {
            if (progress.Cancelled()) {
                ::close(fd);
                return Cancelled();
            }
            const std::uint64_t run = std::min(kCopyRun, size - done);
            if (!out.AppendCopied(run, [&] { return platform::CopyFileBytes(fd, done, out.Descriptor(), run); }))
                return stop(CannotWrite(out.ErrorNumber()), std::nullopt);
            done += run;
            progress.AddBytes(run);
            WatchRead(source, done);
        }
        if (PackageWriteResult changed = stop({}, size); !changed)
            return changed;
        progress.FileDone();
    }
    return {};
}

} // namespace

SourceReadWatcher SetSourceReadWatcher(SourceReadWatcher watcher)
{
    std::swap(Watcher(), watcher);
    return watcher;
}

void BeginProgress(BuildProgress& progress, const std::vector<PackageSource>& sources)
{
    std::uint64_t bytes = 0;
    for (const auto& source : sources)
        bytes += source.Size;
    progress.Begin(sources.size(), bytes);
}

PackageWriteResult StreamPackage(const Package& header, const std::vector<PackageSource>& sources,
                                 const ZlibApi& zlib, int fd, std::uint64_t startOffset,
                                 const std::string& scratchFolder, PackageLayout& layout, std::size_t* failedSource,
                                 BuildProgress* progress)
{
    if (auto problem = HeaderProblem(header, sources); !problem.empty())
        return TooBig(std::move(problem));
    BuildProgress unwatched;
    BuildProgress& watched = progress != nullptr ? *progress : unwatched;
    BeginProgress(watched, sources);

    PackageLayout written;
    written.Compressed = header.IsCompressed();
    OutputFile out(fd, startOffset);
    out.Append(kPackageMagic);
    out.AppendLittleEndian(header.Flags, 1);
    out.AppendLittleEndian(static_cast<std::uint32_t>(header.Title.size()), 1);
    out.Append(header.Title);
    out.AppendLittleEndian(static_cast<std::uint32_t>(sources.size()), 2);
    auto result = written.Compressed
                      ? WriteCompressedFiles(sources, zlib, out, scratchFolder, written, failedSource, watched)
                      : CopyFiles(sources, out, written, failedSource, watched);
    if (!result)
        return result;
    if (watched.Cancelled())
        return Cancelled();
    if (!out.Flush())
        return CannotWrite(out.ErrorNumber());
    layout = std::move(written);
    return {};
}

} // namespace package
