#pragma once

// The sixteen exports of libcorvisk.so. Programs do not link the library: they
// bind these names at their first call through corvisk_binding.h.
//
// Every integer argument is 32 bits wide (bytes and 16-bit values arrive
// widened); handles and buffers are pointer-sized. Results are 1 for success
// and 0 for failure, except MatchRGB (a palette index), ConvertImage and the
// two drawing calls (nothing). Strings are the system's 8-bit text (UTF-8 on
// this platform). Buffers belong to the caller; the library keeps no pointer
// to them after a call.

#include <stdint.h>

#if defined(CORVISK_BUILDING_LIBRARY)
#define CORVISK_EXPORT __attribute__((visibility("default")))
#else
#define CORVISK_EXPORT
#endif

#ifdef __cplusplus
namespace corvisk {

// Pixel formats of the raw images the library converts, draws and copies.
// Types 1-3: top-down rows without gaps. Type 4: rows of a device-independent
// bitmap, bottom row first, each padded with zero bytes to a multiple of 4.
enum ImageType : int32_t {
    kImagePaletted = 1, // 8 bits per pixel, an index into the game palette
    kImage555 = 2,      // 16 bits, little-endian, red 14-10, green 9-5, blue 4-0
    kImage565 = 3,      // 16 bits, little-endian, red 15-11, green 10-5, blue 4-0
    kImage24Bit = 4,    // 24 bits, bytes blue, green, red (source only)
};

// The standard clipboard format of a packed device-independent bitmap.
inline constexpr int32_t kClipboardFormatDib = 8;

// The buffer BrowseForFolder reads the start folder from and writes the
// chosen folder to holds at least this many bytes.
inline constexpr int32_t kFolderBufferSize = 260;

} // namespace corvisk

extern "C" {
#endif

// 1, 2: draw raw pixels of ImageType 1-3 into a device context, which is a
// QPainter* on this platform. A failed draw shows a message box titled
// "Corvisk".
CORVISK_EXPORT void DrawBitmapXY(void* deviceContext, int32_t x, int32_t y, int32_t imageType,
                                 int32_t width, int32_t height, const void* pixels);
CORVISK_EXPORT void DrawBitmapXYScale(void* deviceContext, int32_t x, int32_t y,
                                      int32_t destinationWidth, int32_t destinationHeight,
                                      int32_t imageType, int32_t sourceWidth, int32_t sourceHeight,
                                      const void* pixels);

// 3: the game palette index nearest to a colour (red in bits 0-7, green 8-15,
// blue 16-23; bits 24-31 ignored).
CORVISK_EXPORT uint8_t MatchRGB(uint32_t colour);

// 4: converts width x height pixels from one ImageType to another. Any pair it
// does not convert leaves the destination untouched.
CORVISK_EXPORT void ConvertImage(int32_t width, int32_t height, int32_t sourceType, const void* source,
                                 int32_t destinationType, void* destination);

// 5: the folder picker. folder holds the start folder on entry and receives
// the chosen one, with its zero; it must hold kFolderBufferSize bytes.
CORVISK_EXPORT int32_t BrowseForFolder(void* ownerWindow, const char* title, char* folder);

// 6: writes path + ".gz", a gzip copy of the file at path, level 1-9.
CORVISK_EXPORT int32_t GZipFile(const char* path, int32_t level);

// 7-10: a copy to the clipboard, as a byte stream of a named format or as one
// image (format kClipboardFormatDib).
CORVISK_EXPORT int32_t StartClipboardCopy(const char* formatName, int32_t formatId);
CORVISK_EXPORT int32_t AddToClipboard(const void* data, int32_t byteCount);
CORVISK_EXPORT int32_t AddImageToClipboard(int32_t imageType, int32_t width, int32_t height, const void* pixels);
CORVISK_EXPORT int32_t FinishClipboardCopy(void);

// 11-16: a paste from the clipboard. The palette destination holds 1024
// bytes; the pixel destination bits / 8 x width x height bytes as the info
// gave them (an image from the clipboard always reports 24 bits).
CORVISK_EXPORT int32_t StartClipboardPaste(const char* formatName, int32_t formatId);
CORVISK_EXPORT int32_t GetFromClipboard(void* destination, int32_t byteCount);
CORVISK_EXPORT int32_t GetImageInfoFromClipboard(int16_t* bitsPerPixel, int32_t* width, int32_t* height);
CORVISK_EXPORT int32_t GetImagePaletteFromClipboard(void* destination);
CORVISK_EXPORT int32_t GetImagePixelsFromClipboard(void* destination);
CORVISK_EXPORT int32_t FinishClipboardPaste(void);

#ifdef __cplusplus
} // extern "C"
#endif
