#pragma once

// The programs' one way to call libcorvisk.so: each call binds its export by
// name at first use. The library is looked for beside the running program,
// loaded once and kept until the process ends. When it cannot be loaded, or
// lacks an export, the call does nothing and reports failure (false or 0).

#include "utility/corvisk.h"

#include <cstdint>

namespace corvisk {

// Whether libcorvisk.so is loaded (tries to load it on the first call).
bool IsAvailable();

// Why the library could not be loaded; empty when it is loaded.
const char* LoadError();

// The calls below return false when the export could not be called.
bool DrawBitmapXY(void* painter, int32_t x, int32_t y, int32_t imageType, int32_t width, int32_t height,
                  const void* pixels);
bool DrawBitmapXYScale(void* painter, int32_t x, int32_t y, int32_t destinationWidth, int32_t destinationHeight,
                       int32_t imageType, int32_t sourceWidth, int32_t sourceHeight, const void* pixels);
bool ConvertImage(int32_t width, int32_t height, int32_t sourceType, const void* source, int32_t destinationType,
                  void* destination);

// 0 when the library is missing (as for black: check IsAvailable where it matters).
uint8_t MatchRGB(uint32_t colour);

// These give the export's own result, or 0 when it could not be called.
int32_t BrowseForFolder(void* ownerWindow, const char* title, char* folder);
int32_t GZipFile(const char* path, int32_t level);
int32_t StartClipboardCopy(const char* formatName, int32_t formatId);
int32_t AddToClipboard(const void* data, int32_t byteCount);
int32_t AddImageToClipboard(int32_t imageType, int32_t width, int32_t height, const void* pixels);
int32_t FinishClipboardCopy();
int32_t StartClipboardPaste(const char* formatName, int32_t formatId);
int32_t GetFromClipboard(void* destination, int32_t byteCount);
int32_t GetImageInfoFromClipboard(int16_t* bitsPerPixel, int32_t* width, int32_t* height);
int32_t GetImagePaletteFromClipboard(void* destination);
int32_t GetImagePixelsFromClipboard(void* destination);
int32_t FinishClipboardPaste();

} // namespace corvisk
