/*
 * Finds libcorvisk.so in the folder of the running executable, loads it once, and keeps either its
 * handle or the reason loading failed for the life of the process. Each wrapper gets its export's
 * address through CORVISK_BOUND, which looks the name up on the first call and caches the pointer,
 * even a null one, in a static of its own. The wrappers pass their arguments through unchanged.
 * With no library or no such export they report false or 0 and call nothing.
 */
#include "utility/corvisk_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace corvisk {
namespace {

constexpr const char* kLibraryFileName = "libcorvisk.so";

std::string ProgramFolder()
{
    // readlink writes no terminating zero, so the string is sized up front and cut to the returned
    // length. A result that fills all 4096 bytes may be truncated, so it is treated as unknown.
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    // For /opt/game/bin/prog this gives /opt/game/bin. A program in the root folder gives an empty
    // string, which TheLibrary reports as an unknown folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

struct Library {
    void* handle = nullptr;
    std::string error;
};

// Loaded once and never closed: the exports stay valid until the process ends.
Library& TheLibrary()
{
    static Library library;
    static std::once_flag loaded;
    // call_once makes concurrent first calls wait for a single load, so the handle and the error
    // are written once and only read afterwards.
    std::call_once(loaded, [] {
        const std::string folder = ProgramFolder();
        if (folder.empty()) {
            library.error = "the program folder is unknown";
            return;
        }
        const std::string path = folder + "/" + kLibraryFileName;
        // RTLD_NOW resolves every symbol of the library at load time, so an unresolved dependency
        // fails here rather than at a later call. RTLD_LOCAL keeps the library's symbols out of
        // the global namespace.
        library.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) {
            const char* text = dlerror();
            // dlerror can return null, so a generic message naming the path is used in that case.
            library.error = text ? text : ("cannot load " + path);
        }
    });
    return library;
}

void* FindExport(const char* name)
{
    void* handle = TheLibrary().handle;
    // Null both when the library failed to load and when it has no export of that name.
    return handle ? dlsym(handle, name) : nullptr;
}

// The address of one export, looked up on its first use. The declaration in
// corvisk.h gives its type, so a binding cannot disagree with the library.
#define CORVISK_BOUND(name)                                                                   \
    ([]() -> decltype(&::name) {                                                              \
        static const auto slot = reinterpret_cast<decltype(&::name)>(FindExport(#name));     \
        return slot;                                                                          \
    }())

} // namespace

bool IsAvailable()
{
    return TheLibrary().handle != nullptr;
}

const char* LoadError()
{
    return TheLibrary().error.c_str();
}

bool DrawBitmapXY(void* painter, int32_t x, int32_t y, int32_t imageType, int32_t width, int32_t height,
                  const void* pixels)
{
    // Each expansion of CORVISK_BOUND is a separate lambda with its own static, so a lookup that
    // failed is never retried on later calls.
    auto* call = CORVISK_BOUND(DrawBitmapXY);
    if (!call)
        return false;
    call(painter, x, y, imageType, width, height, pixels);
    return true;
}

bool DrawBitmapXYScale(void* painter, int32_t x, int32_t y, int32_t destinationWidth, int32_t destinationHeight,
                       int32_t imageType, int32_t sourceWidth, int32_t sourceHeight, const void* pixels)
{
    auto* call = CORVISK_BOUND(DrawBitmapXYScale);
    if (!call)
        return false;
    call(painter, x, y, destinationWidth, destinationHeight, imageType, sourceWidth, sourceHeight, pixels);
    return true;
}

bool ConvertImage(int32_t width, int32_t height, int32_t sourceType, const void* source, int32_t destinationType,
                  void* destination)
{
    auto* call = CORVISK_BOUND(ConvertImage);
    if (!call)
        return false;
    call(width, height, sourceType, source, destinationType, destination);
    return true;
}

uint8_t MatchRGB(uint32_t colour)
{
    auto* call = CORVISK_BOUND(MatchRGB);
    return call ? call(colour) : 0;
}

int32_t BrowseForFolder(void* ownerWindow, const char* title, char* folder)
{
    auto* call = CORVISK_BOUND(BrowseForFolder);
    return call ? call(ownerWindow, title, folder) : 0;
}

int32_t GZipFile(const char* path, int32_t level)
{
    auto* call = CORVISK_BOUND(GZipFile);
    return call ? call(path, level) : 0;
}

int32_t StartClipboardCopy(const char* formatName, int32_t formatId)
{
    auto* call = CORVISK_BOUND(StartClipboardCopy);
    return call ? call(formatName, formatId) : 0;
}

int32_t AddToClipboard(const void* data, int32_t byteCount)
{
    auto* call = CORVISK_BOUND(AddToClipboard);
    return call ? call(data, byteCount) : 0;
}

int32_t AddImageToClipboard(int32_t imageType, int32_t width, int32_t height, const void* pixels)
{
    auto* call = CORVISK_BOUND(AddImageToClipboard);
    return call ? call(imageType, width, height, pixels) : 0;
}

int32_t FinishClipboardCopy()
{
    auto* call = CORVISK_BOUND(FinishClipboardCopy);
    return call ? call() : 0;
}

int32_t StartClipboardPaste(const char* formatName, int32_t formatId)
{
    auto* call = CORVISK_BOUND(StartClipboardPaste);
    return call ? call(formatName, formatId) : 0;
}

int32_t GetFromClipboard(void* destination, int32_t byteCount)
{
    auto* call = CORVISK_BOUND(GetFromClipboard);
    return call ? call(destination, byteCount) : 0;
}

int32_t GetImageInfoFromClipboard(int16_t* bitsPerPixel, int32_t* width, int32_t* height)
{
    auto* call = CORVISK_BOUND(GetImageInfoFromClipboard);
    return call ? call(bitsPerPixel, width, height) : 0;
}

int32_t GetImagePaletteFromClipboard(void* destination)
{
    auto* call = CORVISK_BOUND(GetImagePaletteFromClipboard);
    return call ? call(destination) : 0;
}

int32_t GetImagePixelsFromClipboard(void* destination)
{
    auto* call = CORVISK_BOUND(GetImagePixelsFromClipboard);
    return call ? call(destination) : 0;
}

int32_t FinishClipboardPaste()
{
    auto* call = CORVISK_BOUND(FinishClipboardPaste);
    return call ? call() : 0;
}

} // namespace corvisk
