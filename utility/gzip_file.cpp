/*
 * Binds gzopen, gzwrite and gzclose from a zlib loaded at run time and uses them to write a
 * compressed copy of a file beside it. WriteGZipCopy checks the level and the output name length,
 * then opens the source. It writes in 16 KiB chunks through the replacement file's reopened path
 * and commits only after reading, writing and closing have all succeeded.
 */
#include "utility/gzip_file.h"

#include "platform/file_io.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace corvisk {
namespace {

constexpr size_t kChunkSize = 16384;
// The output name with its terminating zero fits a buffer of this size.
constexpr size_t kMaxPathBuffer = 260;

// Copies source into the open gzip file in chunks; false on a read or write error.
bool CopyInChunks(const ZlibFunctions& zlib, std::FILE* source, void* output)
{
    char chunk[kChunkSize];
    for (;;) {
        const size_t read = std::fread(chunk, 1, sizeof chunk, source);
        // fread returns 0 both at end of file and on an error; ferror tells the two apart.
        if (read == 0)
            return !std::ferror(source);
        if (zlib.gzwrite(output, chunk, static_cast<unsigned>(read)) != static_cast<int>(read))
            return false;
    }
}

} // namespace

ZlibFunctions BindZlib(const char* libraryName)
{
    ZlibFunctions zlib;
    zlib.module = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!zlib.module)
        return zlib;
    zlib.gzopen = reinterpret_cast<ZlibFunctions::GzOpen>(dlsym(zlib.module, "gzopen"));
    zlib.gzwrite = reinterpret_cast<ZlibFunctions::GzWrite>(dlsym(zlib.module, "gzwrite"));
    zlib.gzclose = reinterpret_cast<ZlibFunctions::GzClose>(dlsym(zlib.module, "gzclose"));
    // A library that lacks any of the three functions is closed again rather than kept half bound.
    if (!zlib.IsBound())
        ReleaseZlib(zlib);
    return zlib;
}

void ReleaseZlib(ZlibFunctions& zlib)
{
    if (zlib.module)
        dlclose(zlib.module);
    zlib = ZlibFunctions{};
}

ZlibFunctions& TheZlib()
{
    static ZlibFunctions zlib;
    return zlib;
}

bool WriteGZipCopy(const ZlibFunctions& zlib, const char* path, int32_t level)
{
    if (level < 1 || level > 9 || !path || !zlib.IsBound())
        return false;
    const std::string target = std::string(path) + ".gz";
    // A path of 256 characters gives a 259-character target, which fits with its zero; a path of
    // 257 characters is refused.
    if (target.size() + 1 > kMaxPathBuffer)
        return false;
    // Level 6, for example, gives the mode wb6.
    const char mode[] = {'w', 'b', static_cast<char>('0' + level), '\0'};

    const int sourceFd = platform::OpenRegularFile(path, platform::kMaxDocumentFileSize);
    std::FILE* source = sourceFd < 0 ? nullptr : fdopen(sourceFd, "rb");
    if (!source) {
        // fdopen failed, so the descriptor is still open and has to be closed here.
        if (sourceFd >= 0)
            close(sourceFd);
        return false;
    }
    platform::ReplacementFile copy(target);
    void* output = copy.Descriptor() < 0 ? nullptr : zlib.gzopen(copy.ReopenPath().c_str(), mode);
    if (!output) {
        std::fclose(source);
        return false;
    }
    const bool copied = CopyInChunks(zlib, source, output);
    std::fclose(source);
    // gzclose writes the last compressed data, so its result decides success as much as the writes
    // do.
    const bool closed = zlib.gzclose(output) == 0;
    if (!copied || !closed || !copy.Commit())
        return false;
    return true;
}

} // namespace corvisk
