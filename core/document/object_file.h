#pragma once

#include "cob_record.h"

#include <string>
#include <string_view>

namespace document {

// Any document file: the first 16-bit word tells the games apart (1 for a
// Creatures 1 object or remover file, the bytes "co" for a Creatures 2 file).

enum class ObjectFileReadResult {
    Read,
    NeitherGame, // the first word is neither; the caller shows no message of its own
    NotC2File,   // begins with "co" but not "cob2"
    Damaged,     // the reason is in error
};

// Fills record afresh. keepFormatting keeps the scripts as stored (".zep");
// otherwise they are turned into their multi-line form.
ObjectFileReadResult ReadObjectFile(std::string_view bytes, bool keepFormatting, COBRecord& record, std::string& error);

// The bytes of the layout of record's game; false, with the reason in error,
// when the game is neither or the layout cannot hold the document.
bool WriteObjectFile(const COBRecord& record, bool preserveFormatting, std::string& bytes, std::string& error);

} // namespace document
