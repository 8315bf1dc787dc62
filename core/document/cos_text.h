#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace document {

class COB;

// The ".cos" text: a document's scripts in their multi-line form, with
// heading lines ("*** ... ***", comments of the script form) and section
// markers "iscr" (install script), "rscr" (remover script) and "scrp" (an
// event script, the marker line being its first line). Lines end in CR LF.

// The text of the document's scripts (the selected agent's in a Creatures 2
// document).
std::string BuildCOSText(const COB& document);

// The sections of a ".cos" text. Lines may end in CR LF, CR or LF; each line
// collected into a section ends in CR LF.
struct COSSections {
    std::string InstallText;
    std::string RemoverText;
    std::vector<std::string> EventTexts;
};

COSSections ParseCOSText(std::string_view text);

} // namespace document
