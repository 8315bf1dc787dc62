#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace benchpackager {

// What a large file of the bench holds.
enum class LargeContent { Zeros, Random };

// Fills the whole eight-byte words of size bytes at data with bytes zlib
// cannot make smaller (xorshift from seed, which moves on); a shorter tail is
// left as it was.
void FillWithNoise(char* data, std::size_t size, std::uint64_t& seed);

// Writes a compressed self-extracting package of count files of fileSize
// bytes each, the installer's program file first, without holding any file
// in memory: each is compressed as a stream (level 9, as the builder does) in
// a file of its own, on every core, and copied in. Names are "large0.cob" and
// on. False when it cannot be written.
bool WriteLargeSelfExtractingPackage(const std::string& path, std::string_view installerStub, int count,
                                     std::uint64_t fileSize, LargeContent content);

} // namespace benchpackager
