#include "compression.h"

namespace packager {

std::size_t CompressionCapacity(std::size_t sourceLength)
{
    return (sourceLength * 11 + 125) / 10;
}

int CompressData(const ZlibApi& zlib, std::string_view source, std::string& destination)
{
    std::string buffer(CompressionCapacity(source.size()), '\0');
    unsigned long length = buffer.size();
    const int result = zlib.compress2(reinterpret_cast<unsigned char*>(buffer.data()), &length,
                                      reinterpret_cast<const unsigned char*>(source.data()),
                                      source.size(), 9);
    if (result != kZlibOk)
        return result;
    buffer.resize(length);
    destination = std::move(buffer);
    return kZlibOk;
}

int DecompressData(const ZlibApi& zlib, std::string_view source, std::size_t expectedLength,
                   std::string& destination)
{
    // Into the destination's own room: a buffer used for one file after another
    // is not allocated and touched anew each time.
    destination.resize(expectedLength);
    unsigned long length = destination.size();
    // zlib refuses a null destination even for no room at all.
    unsigned char spare = 0;
    unsigned char* target = destination.empty() ? &spare : reinterpret_cast<unsigned char*>(destination.data());
    const int result = zlib.uncompress(target, &length,
                                       reinterpret_cast<const unsigned char*>(source.data()),
                                       source.size());
    if (result != kZlibOk)
        return result;
    destination.resize(length);
    return kZlibOk;
}

} // namespace packager
