#pragma once

#include "cob_record.h"

#include <string>
#include <string_view>

namespace document {

// The Creatures 1 object file, which remover files share: a version word of
// 1, quantities, expiry date, length-prefixed scripts, an 8-bit picture stored
// bottom row first, and a length-prefixed name.

// Fills record afresh from bytes. formatScripts turns every stored script
// into its multi-line form. On damaged bytes gives false and the reason in error.
bool ReadC1ObjectFile(std::string_view bytes, bool formatScripts, COBRecord& record, std::string& error);

// The file's bytes from the Creatures 1 fields of record. preserveFormatting
// stores the scripts as held instead of in their one-line form. Gives false,
// and the reason in error, for a document the layout cannot hold.
bool WriteC1ObjectFile(const COBRecord& record, bool preserveFormatting, std::string& bytes, std::string& error);

} // namespace document
