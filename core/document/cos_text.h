#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace document {

class COB;

// The ".cos" text: a document's scripts in their multi-line form, with
// heading lines ("*** ... ***", comments of the script form) and section
// markers "iscr" (install scripts), "rscr" (a remover script) and "scrp" (an
// event script, the marker line being its first line). Each script in a
// section is closed by one "endm". A Creatures 1 document's install scripts
// share one section, one after another, the first without its "inst" and
// each after it starting with "inst"; a Creatures 2 agent's install script
// and remover are written as they stand, with or without their own "inst"
// or "iscr" and "rscr". Lines end in CR LF.

// The text of the document's scripts (the selected agent's in a Creatures 2
// document).
std::string BuildCOSText(const COB& document);

// The scripts of a ".cos" text. Lines may end in CR LF, CR or LF; a marker
// line opens its section again, and the last section of each kind counts,
// except that a marker before the first command of a section of its own kind
// is that command, the first line of the section's script. What follows a
// section's last "endm" (blank lines, headings) is no part of it. A text this
// program wrote before, with a second "endm" after each script's own, reads
// as the same scripts.
struct COSSections {
    // Each part of the install and of the remover section closed by an "endm",
    // from its first line to that "endm", as it stands.
    std::vector<std::string> InstallScripts;
    std::vector<std::string> RemoverScripts;
    // Each event script whole, from its "scrp" line to its one "endm".
    std::vector<std::string> EventScripts;
};

COSSections ParseCOSText(std::string_view text);

// A part of an install section as a Creatures 1 install script: "inst", then
// the part without its own "inst".
std::string Creatures1InstallScript(std::string_view part);

// The parts of an install or remover section added to a Creatures 2 script:
// an empty script becomes the parts as they stand; any other takes their
// commands (without the line that opens them, "inst", "iscr" or "rscr")
// before its "endm", or, when it has none, on lines after its own, then
// "endm".
void AddCOSScript(std::string& script, const std::vector<std::string>& parts);

} // namespace document
