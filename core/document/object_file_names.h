#pragma once

#include <string>
#include <string_view>

namespace document {

// The last three characters of a file name, lower-cased ("cob", "rcb", "zep").
std::string LowerCaseEnding(std::string_view fileName);

// ".zep" documents keep their scripts as edited; every other ending stores
// them in the games' one-line form.
bool KeepsScriptsAsEdited(std::string_view fileName);

} // namespace document
