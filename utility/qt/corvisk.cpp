// The exports of libcorvisk.so; each hands its arguments to the part of the
// library that does the work.

#include "utility/corvisk.h"

#include "utility/qt/clipboard_transfer.h"
#include "utility/colour_match.h"
#include "utility/folder_picker.h"
#include "utility/gzip_file.h"
#include "utility/pixel_conversion.h"
#include "utility/qt/raw_drawing.h"

using namespace corvisk;

namespace {

const uint8_t* Bytes(const void* p)
{
    return static_cast<const uint8_t*>(p);
}

// C callers get 1 for success and 0 for failure.
int32_t Result(bool ok)
{
    return ok ? 1 : 0;
}

} // namespace

extern "C" {

// C linkage keeps these names unmangled for callers of the shared library.
void DrawBitmapXY(void* deviceContext, int32_t x, int32_t y, int32_t imageType, int32_t width, int32_t height,
                  const void* pixels)
{
    DrawRawPixels(deviceContext, x, y, imageType, width, height, Bytes(pixels));
}

void DrawBitmapXYScale(void* deviceContext, int32_t x, int32_t y, int32_t destinationWidth, int32_t destinationHeight,
                       int32_t imageType, int32_t sourceWidth, int32_t sourceHeight, const void* pixels)
{
    StretchRawPixels(deviceContext, x, y, destinationWidth, destinationHeight, imageType, sourceWidth, sourceHeight,
                     Bytes(pixels));
}

// Uses the process-wide matcher that ConvertImage also passes on.
uint8_t MatchRGB(uint32_t colour)
{
    return TheColourMatcher().Match(colour);
}

void ConvertImage(int32_t width, int32_t height, int32_t sourceType, const void* source, int32_t destinationType,
                  void* destination)
{
    ConvertPixels(width, height, sourceType, Bytes(source), destinationType, static_cast<uint8_t*>(destination),
                  TheColourMatcher());
}

// The owner window is ignored.
int32_t BrowseForFolder(void* /*ownerWindow*/, const char* title, char* folder)
{
    return Result(PickFolder(title, folder));
}

int32_t GZipFile(const char* path, int32_t level)
{
    return Result(WriteGZipCopy(TheZlib(), path, level));
}

// A copy is StartClipboardCopy, then AddToClipboard calls or one AddImageToClipboard, then
// FinishClipboardCopy. All exports share one transfer, so a paste started in between drops the
// copy's block.
int32_t StartClipboardCopy(const char* formatName, int32_t formatId)
{
    return Result(TheClipboardTransfer().StartCopy(formatName, formatId));
}

int32_t AddToClipboard(const void* data, int32_t byteCount)
{
    return Result(TheClipboardTransfer().Add(data, byteCount));
}

int32_t AddImageToClipboard(int32_t imageType, int32_t width, int32_t height, const void* pixels)
{
    return Result(TheClipboardTransfer().AddImage(imageType, width, height, pixels));
}

int32_t FinishClipboardCopy(void)
{
    return Result(TheClipboardTransfer().FinishCopy());
}

// A paste is StartClipboardPaste, then GetFromClipboard, which advances through the block, and the
// image getters, which do not, then FinishClipboardPaste.
int32_t StartClipboardPaste(const char* formatName, int32_t formatId)
{
    return Result(TheClipboardTransfer().StartPaste(formatName, formatId));
}

int32_t GetFromClipboard(void* destination, int32_t byteCount)
{
    return Result(TheClipboardTransfer().Get(destination, byteCount));
}

int32_t GetImageInfoFromClipboard(int16_t* bitsPerPixel, int32_t* width, int32_t* height)
{
    return Result(TheClipboardTransfer().ImageInfo(bitsPerPixel, width, height));
}

int32_t GetImagePaletteFromClipboard(void* destination)
{
    return Result(TheClipboardTransfer().ImagePalette(destination));
}

int32_t GetImagePixelsFromClipboard(void* destination)
{
    return Result(TheClipboardTransfer().ImagePixels(destination));
}

int32_t FinishClipboardPaste(void)
{
    return Result(TheClipboardTransfer().FinishPaste());
}

} // extern "C"
