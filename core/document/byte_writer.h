/*
 * Appends a file's fields to one growing string. A size field can be written as a placeholder and
 * filled in by PatchI32 once the bytes after it are known. Take hands the finished string over by
 * move.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace document {

// Builds a file's bytes in memory, numbers little-endian.
class ByteWriter {
public:
    void PutU8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void PutI16(std::int16_t value);
    void PutI32(std::int32_t value);
    void PutBytes(std::string_view bytes) { bytes_.append(bytes); }
    void PutBytes(const std::vector<std::uint8_t>& bytes)
    {
        bytes_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void PutZeroTerminated(std::string_view text);
    // Overwrites four bytes already written at position.
    void PatchI32(std::size_t position, std::int32_t value);

    std::size_t Size() const { return bytes_.size(); }
    void Reserve(std::size_t size) { bytes_.reserve(size); }
    // Moves the buffer out and leaves the writer's string moved-from, so call it once the file is
    // complete.
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

} // namespace document
