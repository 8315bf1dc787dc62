#include "package_stream_writer.h"

#include "compression.h"
#include "ordered_pipeline.h"
#include "platform/file_io.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <unistd.h>

namespace packager {

namespace {

// Files read ahead of the one being written: enough to keep every core busy,
// few enough that memory holds about the largest file plus these.
constexpr std::uint64_t kBytesInFlight = std::uint64_t{256} << 20;

// Files that may run ahead of the one being written, a few per core: a file
// that takes several times the mean to compress holds the writer, and while
// it does the other cores must find files to go on with, or they stand idle
// until it is written. The bytes in flight stay bounded whatever this is.
std::size_t FilesInFlight()
{
    return 8 * std::size_t{std::max(1u, std::thread::hardware_concurrency())};
}

// One source as read and, for a compressed package, compressed.
struct Prepared {
    bool readable = true;
    std::string readError;
    int zlibResult = kZlibOk;
    std::size_t size = 0;
    std::string stored;
};

// Writes through a small buffer so that the many short record fields do not
// each cost a system call; tracks the file offset for the layout.
class OutputFile {
public:
    OutputFile(int fd, std::uint64_t offset) : fd_(fd), offset_(offset) {}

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

// Reads and compresses sources on worker threads, ahead of the writer but
// within the bound of files and bytes in flight; the writer takes them in order.
class SourcePipeline {
public:
    SourcePipeline(const std::vector<PackageSource>& sources, bool compress, const ZlibApi& zlib)
        : sources_(sources), compress_(compress), zlib_(zlib), prepared_(sources.size()),
          pipeline_(
              sources.size(), [this](std::size_t index, std::size_t) { prepared_[index] = Prepare(sources_[index]); },
              [this](std::size_t index) { return sources_[index].Size; }, kBytesInFlight, FilesInFlight())
    {
    }

    // Waits for source index (taken in order) and hands it over.
    Prepared Take(std::size_t index)
    {
        pipeline_.WaitFor(index);
        return std::move(prepared_[index]);
    }

private:
    Prepared Prepare(const PackageSource& source) const
    {
        Prepared result;
        std::string bytes;
        if (!platform::ReadWholeFile(source.Path, bytes, &result.readError, kMaxFileSize)) {
            result.readable = false;
            return result;
        }
        result.size = bytes.size();
        if (!compress_ || bytes.empty()) {
            result.stored = std::move(bytes);
            return result;
        }
        result.zlibResult = CompressData(zlib_, bytes, result.stored);
        result.stored.shrink_to_fit();
        return result;
    }

    const std::vector<PackageSource>& sources_;
    const bool compress_;
    const ZlibApi& zlib_;
    std::vector<Prepared> prepared_;
    OrderedPipeline pipeline_; // last: its threads stop before the rest goes
};

PackageWriteResult TooBig(std::string problem)
{
    return {PackageWriteStatus::DoesNotFit, 0, std::move(problem)};
}

PackageWriteResult CannotWrite(const OutputFile& out)
{
    return {PackageWriteStatus::CannotWrite, 0, platform::SystemErrorText(out.ErrorNumber())};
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

} // namespace

PackageWriteResult StreamPackage(const Package& header, const std::vector<PackageSource>& sources,
                                 const ZlibApi& zlib, int fd, std::uint64_t startOffset, PackageLayout& layout,
                                 std::size_t* failedSource)
{
    if (auto problem = HeaderProblem(header, sources); !problem.empty())
        return TooBig(std::move(problem));
    PackageLayout written;
    written.Compressed = header.IsCompressed();
    OutputFile out(fd, startOffset);
    out.Append(kPackageMagic);
    out.AppendLittleEndian(header.Flags, 1);
    out.AppendLittleEndian(static_cast<std::uint32_t>(header.Title.size()), 1);
    out.Append(header.Title);
    out.AppendLittleEndian(static_cast<std::uint32_t>(sources.size()), 2);

    SourcePipeline pipeline(sources, written.Compressed, zlib);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Prepared file = pipeline.Take(i);
        const std::string& name = sources[i].Name;
        if (!file.readable) {
            if (failedSource != nullptr)
                *failedSource = i;
            return {PackageWriteStatus::CannotReadSource, 0, file.readError};
        }
        if (file.zlibResult != kZlibOk)
            return {PackageWriteStatus::CompressionFailed, file.zlibResult,
                    "\"" + name + "\" cannot be compressed (zlib error " + std::to_string(file.zlibResult) + ")"};
        out.AppendLittleEndian(static_cast<std::uint32_t>(name.size()), 2);
        out.Append(name);
        out.AppendLittleEndian(static_cast<std::uint32_t>(file.size), 4);
        if (file.size > 0 && written.Compressed) {
            if (file.stored.size() > kMaxFileSize)
                return TooBig("\"" + name + "\" is too large to be stored compressed");
            out.AppendLittleEndian(static_cast<std::uint32_t>(file.stored.size()), 4);
        }
        written.Files.push_back({name, file.size, out.Offset(), file.size > 0 ? file.stored.size() : 0});
        if (!out.Append(file.stored))
            return CannotWrite(out);
    }
    if (!out.Flush())
        return CannotWrite(out);
    layout = std::move(written);
    return {};
}

} // namespace packager
