#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace benchsupport {

// A side x side image of 5-6-5 words (little-endian bytes): smooth gradients
// with a little noise, as in a photograph, so that few neighbours share a
// colour. index shifts the gradients, so images of one file differ.
std::vector<uint8_t> PhotoLikeImage565(int index, int side, std::mt19937& random);

// A side x side image of 24-bit pixels (blue, green, red), each row padded to
// a multiple of 4 bytes: smooth shading with edges and sensor-like noise, so
// that there are many distinct colours, neighbours mostly close to each other.
// It is drawn as at 1024 x 1024 whatever the side.
std::vector<uint8_t> PhotoLikeImage24(int side);
int PhotoLikeImage24Stride(int side);

} // namespace benchsupport
