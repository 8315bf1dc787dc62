// Any bytes given to the bitmap file reader either give an image that the
// writer can store and the reader read back, or a refusal; never a crash.
#include "core/media/bitmap_file.h"

#include "platform/message_box.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    media::BitmapFileRecord record;
    if (media::ParseBitmapFile(bytes, record) != media::BitmapFileProblem::None)
        return 0;
    // A stand-in matcher: the real one lives in the shared library.
    const media::Bitmap image = media::ImageFromBitmapRecord(record, [](uint32_t colour) { return uint8_t(colour); });
    if (image.Width() <= 0 || image.Height() <= 0)
        std::abort();

    media::BitmapFileRecord written;
    if (!media::BitmapRecordFromImage(image, media::GamePalette{}, written))
        std::abort();
    media::BitmapFileRecord again;
    if (media::ParseBitmapFile(media::SerializeBitmapFile(written), again) != media::BitmapFileProblem::None)
        std::abort();
    if (again.width != image.Width() || again.height != image.Height() || again.pixelBlock != written.pixelBlock)
        std::abort();
    return 0;
}
