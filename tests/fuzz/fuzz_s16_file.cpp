// Any bytes given to the S16 reader either give images that (up to the size a
// round trip can hold) write and read back unchanged, or a refusal; never a
// crash or an unbounded allocation.
#include "core/media/sprite_file.h"
#include "fuzz_sprite_images.h"

#include "platform/message_box.h"

#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    uint32_t pixelFormat = 0;
    std::vector<media::Bitmap> images;
    if (media::ParseS16File(bytes, pixelFormat, images) != media::SpriteFileProblem::None)
        return 0;
    if (!fuzzsprites::SmallEnoughForARoundTrip(images))
        return 0;
    std::vector<std::shared_ptr<media::Bitmap>> shared;
    for (media::Bitmap& image : images)
        shared.push_back(std::make_shared<media::Bitmap>(std::move(image)));
    const auto written = media::SerializeS16File(pixelFormat, shared);
    if (!written)
        std::abort();
    uint32_t formatAgain = 0;
    std::vector<media::Bitmap> again;
    if (media::ParseS16File(*written, formatAgain, again) != media::SpriteFileProblem::None
        || formatAgain != pixelFormat || again.size() != shared.size())
        std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (!(again[i] == *shared[i]))
            std::abort();
    return 0;
}
