/*
 * Makes repeatable synthetic images for the benches. PhotoLikeImage565 draws its noise from a
 * generator the caller owns, so each image depends on the draws made before it, while
 * PhotoLikeImage24 seeds its own generator and gives the same image for the same side.
 */
#include "photo_like_image.h"

#include <algorithm>
#include <cmath>

namespace benchsupport {

std::vector<uint8_t> PhotoLikeImage565(int index, int side, std::mt19937& random)
{
    std::normal_distribution<double> noise(0.0, 6.0);
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(side) * side * 2);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            auto channel = [&](double phase) {
                const double value = 128 + 100 * std::sin(0.05 * x + 0.07 * y + phase + 0.3 * index) + noise(random);
                return unsigned(std::clamp(value, 0.0, 255.0));
            };
            // Red keeps its top 5 bits, green 6 and blue 5, each channel at its own phase; a
            // channel value of 200 gives 25 as red and 50 as green.
            const uint16_t word =
                uint16_t(((channel(0.0) >> 3) << 11) | ((channel(2.0) >> 2) << 5) | (channel(4.0) >> 3));
            // Low byte first.
            pixels.push_back(uint8_t(word & 0xFF));
            pixels.push_back(uint8_t(word >> 8));
        }
    return pixels;
}

int PhotoLikeImage24Stride(int side)
{
    // Rounds the row length up to a multiple of 4: side 10 gives 30 bytes, padded to 32.
    return (side * 3 + 3) / 4 * 4;
}

std::vector<uint8_t> PhotoLikeImage24(int side)
{
    auto clamp = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    const int stride = PhotoLikeImage24Stride(side);
    std::vector<uint8_t> image(static_cast<size_t>(stride) * side, 0);
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 4.0);
    const double scale = 1024.0 / side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &image[static_cast<size_t>(y) * stride + x * 3];
            const double sx = x * scale, sy = y * scale;
            // Bands every 97 and 131 units give 0, 25 or 50, added to red and taken from blue,
            // making sharp edges.
            const double edge = ((int(sx) / 97 + int(sy) / 131) % 3) * 25.0;
            p[2] = clamp(128 + 90 * std::sin(sx * 0.013 + sy * 0.007) + edge + noise(random));
            p[1] = clamp(120 + 80 * std::cos(sx * 0.009 - sy * 0.011) + noise(random));
            p[0] = clamp(110 + 70 * std::sin((sx + sy) * 0.005) - edge + noise(random));
        }
    return image;
}

} // namespace benchsupport
