#pragma once

#include <cstdint>

namespace corvisk {

// The three entry points of zlib that a gzip copy needs, bound by name from
// the system's zlib when the library is loaded. Without zlib only GZipFile
// fails.
struct ZlibFunctions {
    using GzOpen = void* (*)(const char* path, const char* mode);
    using GzWrite = int (*)(void* file, const void* buffer, unsigned length);
    using GzClose = int (*)(void* file);

    void* module = nullptr;
    GzOpen gzopen = nullptr;
    GzWrite gzwrite = nullptr;
    GzClose gzclose = nullptr;

    bool IsBound() const { return gzopen && gzwrite && gzclose; }
};

inline constexpr const char* kZlibLibraryName = "libz.so.1";

// Loads the named library and looks up its entry points; nothing bound when
// either fails.
ZlibFunctions BindZlib(const char* libraryName);
void ReleaseZlib(ZlibFunctions& zlib);

// The process's binding, made when the library is loaded.
ZlibFunctions& TheZlib();

// Writes path + ".gz", a gzip copy of the file at path, at level 1-9, and
// gives whether the whole copy was written. The copy is written beside the
// target under a temporary name and renamed over it only when complete, so a
// failure leaves no partial file and an older copy whole.
bool WriteGZipCopy(const ZlibFunctions& zlib, const char* path, int32_t level);

} // namespace corvisk
