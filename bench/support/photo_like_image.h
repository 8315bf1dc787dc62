#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace benchsupport {

// A side x side image of 5-6-5 words (little-endian bytes): smooth gradients
// with a little noise, as in a photograph, so that few neighbours share a
// colour. index shifts the gradients, so images of one file differ.
std::vector<uint8_t> PhotoLikeImage565(int index, int side, std::mt19937& random);

} // namespace benchsupport
