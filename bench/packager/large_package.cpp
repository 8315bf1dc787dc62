/*
 * Writes a compressed self-extracting package of large files without holding any of them in
 * memory. Each file's bytes are made a piece at a time (zeros or xorshift noise) and deflated at
 * level 9 into a nameless temporary file of its own, the files in parallel. Then the installer
 * stub, a header, and for each file a record followed by its copied stream go in order into a
 * replacement file, ending with the stub's length, and the whole is committed. The package is made
 * executable only when every step succeeded.
 */
#include "large_package.h"

#include "core/package/package.h"
#include "core/package/parallel_for.h"
#include "platform/file_io.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace benchpackager {

namespace {

// Size of each piece of input made and compressed, of the output buffer, and of each copied piece.
constexpr std::size_t kPiece = 1 << 20;

void FillPiece(std::string& piece, LargeContent content, std::uint64_t& seed)
{
    // Zeros leave the seed as it was; only noise moves it.
    if (content == LargeContent::Zeros)
        std::fill(piece.begin(), piece.end(), '\0');
    else
        FillWithNoise(piece.data(), piece.size(), seed);
}

// One zlib stream of the file's bytes into fd; its length, or -1.
std::int64_t CompressInto(int fd, std::uint64_t size, LargeContent content, std::uint64_t seed)
{
    z_stream stream {};
    if (deflateInit(&stream, 9) != Z_OK)
        return -1;
    std::string in(kPiece, '\0');
    std::string out(kPiece, '\0');
    std::int64_t written = 0;
    std::uint64_t left = size;
    int result = Z_OK;
    do {
        // Example: 2.5 MiB gives pieces of 1, 1 and 0.5 MiB, the last with Z_FINISH; size 0 gives
        // one empty piece that finishes the stream at once.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
        in.resize(take);
        FillPiece(in, content, seed);
        left -= take;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = static_cast<uInt>(take);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may have more to give for this input, so it is called
        // again until room is left.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, flush);
            const std::size_t produced = out.size() - stream.avail_out;
            if (!platform::WriteAll(fd, std::string_view(out.data(), produced))) {
                deflateEnd(&stream);
                return -1;
            }
            written += static_cast<std::int64_t>(produced);
        } while (stream.avail_out == 0);
    } while (left > 0);
    deflateEnd(&stream);
    // A stream that never reached its end counts as failed.
    return result == Z_STREAM_END ? written : -1;
}

void PutNumber(std::string& bytes, std::uint64_t value, int width)
{
    // Lowest byte first; bits above width bytes are dropped, so 300 at width 1 gives 44.
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool CopyAll(int from, int to)
{
    ::lseek(from, 0, SEEK_SET);
    std::string piece(kPiece, '\0');
    ssize_t got = 0;
    while ((got = ::read(from, piece.data(), piece.size())) > 0) {
        if (!platform::WriteAll(to, std::string_view(piece.data(), static_cast<std::size_t>(got))))
            return false;
    }
    // A negative read, unlike the end of the file, fails the copy.
    return got == 0;
}

} // namespace

void FillWithNoise(char* data, std::size_t size, std::uint64_t& seed)
{
    // Each eight-byte word takes the next xorshift step of the seed.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::memcpy(data + i, &seed, 8);
    }
}

bool WriteLargeSelfExtractingPackage(const std::string& path, std::string_view installerStub, int count,
                                     std::uint64_t fileSize, LargeContent content)
{
    const std::string folder = platform::ParentFolder(path);
    std::vector<int> streams(static_cast<std::size_t>(count), -1);
    std::vector<std::int64_t> lengths(streams.size(), -1);
    package::ParallelFor(streams.size(), [&](std::size_t i) {
        // O_TMPFILE makes a file in the package's folder with no name, gone once closed.
        streams[i] = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (streams[i] >= 0)
            lengths[i] = CompressInto(streams[i], fileSize, content, 0x9E3779B97F4A7C15ull * (i + 1));
    });
    bool whole = true;
    for (const auto length : lengths)
        whole = whole && length >= 0;
    platform::ReplacementFile out(path);
    whole = whole && out.Descriptor() >= 0 && platform::WriteAll(out.Descriptor(), installerStub);
    std::string header(package::kPackageMagic);
    // Header: magic, one flag byte, a one-byte title length, the title, and a two-byte file count.
    PutNumber(header, package::FlagCompressed, 1);
    const std::string title = "Large";
    PutNumber(header, title.size(), 1);
    header += title;
    PutNumber(header, static_cast<std::uint64_t>(count), 2);
    whole = whole && platform::WriteAll(out.Descriptor(), header);
    for (std::size_t i = 0; whole && i < streams.size(); ++i) {
        const std::string name = "large" + std::to_string(i) + ".cob";
        std::string record;
        PutNumber(record, name.size(), 2);
        record += name;
        PutNumber(record, fileSize, 4);
        PutNumber(record, static_cast<std::uint64_t>(lengths[i]), 4);
        // Record: two-byte name length, name, four-byte size, four-byte compressed length, then
        // the stream itself.
        whole = platform::WriteAll(out.Descriptor(), record) && CopyAll(streams[i], out.Descriptor());
    }
    std::string offset;
    PutNumber(offset, installerStub.size(), 4);
    // Commit happens only when everything before it was written.
    whole = whole && platform::WriteAll(out.Descriptor(), offset) && out.Commit();
    for (const int stream : streams) {
        if (stream >= 0)
            ::close(stream);
    }
    if (whole)
        ::chmod(path.c_str(), 0700);
    return whole;
}

} // namespace benchpackager
