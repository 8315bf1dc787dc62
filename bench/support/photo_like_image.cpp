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
            const uint16_t word =
                uint16_t(((channel(0.0) >> 3) << 11) | ((channel(2.0) >> 2) << 5) | (channel(4.0) >> 3));
            pixels.push_back(uint8_t(word & 0xFF));
            pixels.push_back(uint8_t(word >> 8));
        }
    return pixels;
}

} // namespace benchsupport
