/*
 * Appends little-endian numbers for ByteWriter, each low byte first, and can overwrite a 32-bit
 * field that has already been written.
 */
#include "byte_writer.h"

namespace document {

void ByteWriter::PutI16(std::int16_t value)
{
    // The value goes through unsigned so a negative keeps its two's-complement bytes: -2 is
    // written as FE FF.
    const auto raw = static_cast<std::uint16_t>(value);
    bytes_.push_back(static_cast<char>(raw & 0xFF));
    bytes_.push_back(static_cast<char>(raw >> 8));
}

void ByteWriter::PutI32(std::int32_t value)
{
    const auto raw = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<char>((raw >> shift) & 0xFF));
}

void ByteWriter::PutZeroTerminated(std::string_view text)
{
    bytes_.append(text);
    bytes_.push_back('\0');
}

// position must have four bytes already written after it, since the bytes are overwritten in
// place, never appended.
void ByteWriter::PatchI32(std::size_t position, std::int32_t value)
{
    const auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_[position + static_cast<std::size_t>(i)] = static_cast<char>((raw >> (8 * i)) & 0xFF);
}

} // namespace document
