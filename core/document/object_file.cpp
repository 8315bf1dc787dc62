/*
 * Sends reading and writing of a document file to the Creatures 1 or Creatures 2 layout's own
 * reader and writer. Reading chooses by the file's first 16-bit word, and writing by the record's
 * COBType. The layout functions fill record, bytes and error themselves.
 */
#include "object_file.h"

#include "c1_object_file.h"
#include "c2_object_file.h"

#include <cstdint>

namespace document {

namespace {

constexpr std::int16_t kCreatures1Word = 1;
constexpr std::int16_t kCreatures2Word = 0x6F63; // "co"

// The word is little-endian: the bytes "co" give 0x63 | 0x6F << 8 = 0x6F63. Fewer than two bytes
// give 0, which matches neither game.
std::int16_t FirstWord(std::string_view bytes)
{
    if (bytes.size() < 2)
        return 0;
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0])
                                     | (static_cast<unsigned char>(bytes[1]) << 8));
}

} // namespace

ObjectFileReadResult ReadObjectFile(std::string_view bytes, bool keepFormatting, COBRecord& record, std::string& error)
{
    const std::int16_t word = FirstWord(bytes);
    if (word == kCreatures1Word) {
        return ReadC1ObjectFile(bytes, !keepFormatting, record, error) ? ObjectFileReadResult::Read
                                                                       : ObjectFileReadResult::Damaged;
    }
    if (word != kCreatures2Word)
        return ObjectFileReadResult::NeitherGame;
    switch (ReadC2ObjectFile(bytes, keepFormatting, record, error)) {
    case C2ReadResult::Read:
        return ObjectFileReadResult::Read;
    case C2ReadResult::NotC2File:
        return ObjectFileReadResult::NotC2File;
    case C2ReadResult::Damaged:
        // Damaged, like any result not listed here, ends at the return below.
        break;
    }
    return ObjectFileReadResult::Damaged;
}

bool WriteObjectFile(const COBRecord& record, bool preserveFormatting, std::string& bytes, std::string& error)
{
    if (record.COBType == 1)
        return WriteC1ObjectFile(record, preserveFormatting, bytes, error);
    if (record.COBType == 2)
        return WriteC2ObjectFile(record, preserveFormatting, bytes, error);
    // Reached for any COBType other than 1 or 2.
    error = "The document belongs to neither game.";
    return false;
}

} // namespace document
