#pragma once

#include "utility/packed_dib.h"

#include <cstdint>
#include <optional>

namespace corvisk {

// One copy to or paste from the clipboard at a time: a copy builds one block
// and hands it over in one step; a paste takes a private copy of the
// clipboard's block and reads it piece by piece. Byte streams travel under a
// registered format, images as packed bitmaps (QImage on the clipboard).
// Every read stays within the block; a block too short for a read gives
// false. The clipboard is never emptied here: a copy adds to what it holds.
class ClipboardTransfer {
public:
    bool StartCopy(const char* formatName, int32_t formatId);
    bool Add(const void* data, int32_t byteCount);
    bool AddImage(int32_t imageType, int32_t width, int32_t height, const void* pixels);
    bool FinishCopy();

    bool StartPaste(const char* formatName, int32_t formatId);
    bool Get(void* destination, int32_t byteCount);
    bool ImageInfo(int16_t* bitsPerPixel, int32_t* width, int32_t* height) const;
    bool ImagePalette(void* destination) const;
    bool ImagePixels(void* destination) const;
    bool FinishPaste();

    // Drops a block left over by a failed finish.
    void Release() { block_.reset(); }

private:
    bool SelectFormat(const char* formatName, int32_t formatId);

    std::optional<DibBlock> block_;
    uint32_t format_ = 0;
    size_t offset_ = 0;
};

// The process's one transfer, which the exports share.
ClipboardTransfer& TheClipboardTransfer();

} // namespace corvisk
