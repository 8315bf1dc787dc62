/*
 * Loads the system zlib at run time and fills the same function table the linked build uses. The
 * first call to LoadedZlib does the loading under call_once. Every later call returns the cached
 * table or repeats the cached error, so a failed load is never retried.
 */
#include "zlib_api.h"

#include <dlfcn.h>
#include <mutex>

namespace package {

namespace {

struct LoadedLibrary {
    ZlibApi api;
    std::string error;
    bool loaded = false;
};

LoadedLibrary Load()
{
    LoadedLibrary result;
    // The library stays loaded until the process ends.
    void* handle = ::dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* text = ::dlerror();
        result.error = text != nullptr ? text : "libz.so.1 cannot be loaded";
        return result;
    }
    result.api.compress2 = reinterpret_cast<decltype(ZlibApi::compress2)>(::dlsym(handle, "compress2"));
    result.api.uncompress2 = reinterpret_cast<decltype(ZlibApi::uncompress2)>(::dlsym(handle, "uncompress2"));
    result.api.deflateInit_ = reinterpret_cast<decltype(ZlibApi::deflateInit_)>(::dlsym(handle, "deflateInit_"));
    result.api.deflate = reinterpret_cast<decltype(ZlibApi::deflate)>(::dlsym(handle, "deflate"));
    result.api.deflateEnd = reinterpret_cast<decltype(ZlibApi::deflateEnd)>(::dlsym(handle, "deflateEnd"));
    result.api.inflateInit_ = reinterpret_cast<decltype(ZlibApi::inflateInit_)>(::dlsym(handle, "inflateInit_"));
    result.api.inflate = reinterpret_cast<decltype(ZlibApi::inflate)>(::dlsym(handle, "inflate"));
    result.api.inflateEnd = reinterpret_cast<decltype(ZlibApi::inflateEnd)>(::dlsym(handle, "inflateEnd"));
    // All eight functions are required. If any one is missing, loaded stays false and LoadedZlib
    // returns null even though the other pointers were filled.
    if (result.api.compress2 == nullptr || result.api.uncompress2 == nullptr || result.api.deflateInit_ == nullptr ||
        result.api.deflate == nullptr || result.api.deflateEnd == nullptr || result.api.inflateInit_ == nullptr ||
        result.api.inflate == nullptr || result.api.inflateEnd == nullptr) {
        result.error = "libz.so.1 lacks compress2, uncompress2, the streaming deflate or the streaming inflate";
        return result;
    }
    result.loaded = true;
    return result;
}

} // namespace

const ZlibApi* LoadedZlib(std::string* error)
{
    static std::once_flag once;
    static LoadedLibrary library;
    std::call_once(once, [] { library = Load(); });
    if (!library.loaded) {
        if (error != nullptr)
            *error = library.error;
        return nullptr;
    }
    return &library.api;
}

} // namespace package
