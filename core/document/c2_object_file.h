#pragma once

#include "cob_record.h"

#include <string>
#include <string_view>

namespace document {

// The Creatures 2 object file: "cob2", then chunks of a 4-byte tag, a 32-bit
// size and the payload: "agnt" (one agent), "file" (one embedded file) and
// "auth" (the author block). Texts end with a zero byte.

enum class C2ReadResult { Read, NotC2File, Damaged };

// Fills record afresh from bytes. keepFormatting keeps the scripts as stored;
// otherwise each goes through FormatScript. Chunks of other tags are skipped.
C2ReadResult ReadC2ObjectFile(std::string_view bytes, bool keepFormatting, COBRecord& record, std::string& error);

// The file's bytes from the agents, the embedded files and (when AuthorBlock
// is set) the author block. preserveFormatting stores the scripts as held
// instead of in their one-line form. Gives false, and the reason in error,
// for a document the layout cannot hold.
bool WriteC2ObjectFile(const COBRecord& record, bool preserveFormatting, std::string& bytes, std::string& error);

} // namespace document
