// Bytes from a game endpoint, fed in pieces of any size, give only frames
// within the bound whose fields encode back to the same frame; once the
// stream is refused, nothing more comes out of it.
#include "platform/qt/game_frame.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the size of the pieces the rest arrives in.
    const size_t piece = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    platform::GameFrameReader reader;
    for (size_t at = 0; at < stream.size(); at += piece) {
        reader.Append(stream.substr(at, piece));
        while (const auto frame = reader.Next()) {
            if (reader.Broken())
                std::abort();
            const auto encoded = platform::EncodeGameFrame(*frame);
            if (!encoded || encoded->size() - 4 > platform::kMaxGameFrameBytes)
                std::abort();
            const auto decoded = platform::DecodeGameFramePayload(std::string_view(*encoded).substr(4));
            if (!decoded || *decoded != *frame)
                std::abort();
        }
    }

    // A payload on its own: what decodes encodes back to the same bytes.
    if (stream.size() <= platform::kMaxGameFrameBytes) {
        if (const auto fields = platform::DecodeGameFramePayload(stream)) {
            const auto encoded = platform::EncodeGameFrame(*fields);
            if (!encoded || std::string_view(*encoded).substr(4) != stream)
                std::abort();
        }
    }
    return 0;
}
