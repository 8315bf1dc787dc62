#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace document {

class COB;

// The ".cos" text: a document's scripts in their multi-line form, with
// heading lines ("*** ... ***", comments of the script form) and section
// markers "iscr" (an install script), "rscr" (a remover script) and "scrp"
// (an event script, the marker line being its first line). Each section ends
// with one "endm"; an install or remover section holds the commands of its
// script without the script's own "inst". Lines end in CR LF.

// The text of the document's scripts (the selected agent's in a Creatures 2
// document).
std::string BuildCOSText(const COB& document);

// The scripts of a ".cos" text. Lines may end in CR LF, CR or LF; each line
// kept ends in CR LF. What follows a section's "endm" (blank lines, headings)
// is no part of it. A text this program wrote before, with a second "endm"
// after each script's own and the install script's "inst" inside its section,
// reads as the same scripts.
struct COSSections {
    // The commands of each install and remover section, without "inst" and "endm".
    std::vector<std::string> InstallCommands;
    std::vector<std::string> RemoverCommands;
    // Each event script whole, from its "scrp" line to its one "endm".
    std::vector<std::string> EventScripts;
};

COSSections ParseCOSText(std::string_view text);

// The commands of an install or remover section added to a script: an empty
// script becomes "inst", the commands and "endm"; one that ends with its
// "endm" takes them before it; any other takes them, then "endm", on lines
// after its own.
void AddCOSCommands(std::string& script, std::string_view commands);

} // namespace document
