#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A game under Wine opens a file by name without regard to case: in a game's
// folder "FISH.COB" is the file "fish.cob". Whatever writes into such a folder
// or looks for a file there finds names the same way, so that it never makes
// a second file that the game could take for the first.

// The name of the entry of folder that Wine opens for name: name itself where
// an entry of that exact name is there, else the first entry that matches it
// without regard to case; nothing where none does, or the folder cannot be read.
std::optional<std::string> EntryWineFinds(const std::string& folder, std::string_view name);

// The same name for Wine: every character in upper case, as Wine compares
// names. Bytes that are no UTF-8 stand as they are, and match only themselves.
std::string NameAsWineCompares(std::string_view name);

} // namespace platform
