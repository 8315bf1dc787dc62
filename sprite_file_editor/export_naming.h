#pragma once

#include <cstdint>
#include <string>

namespace frambly {

// The targets of an export, as the export dialog's list and the one-image
// Save dialog's filter number them.
enum ExportFileType : int16_t {
    kExportBitmap = 0,
    kExportCreatures1Sprite = 1,
    kExportCreatures2Sprite555 = 2,
    kExportCreatures2Sprite565 = 3,
};

// The number of an automatically named image: its 1-based position in the
// document, counted from the start number (computed in 32 bits). With padding
// it has at least `digits` digits, zeros filling up after a minus sign.
std::string ExportNumberText(int32_t number, bool padWithZeros, int32_t digits);

// The prefix as a name is built from it: one that names an existing folder
// ends with its separator, so the numbers name files inside it.
std::string PrefixForNaming(const std::string& prefix);

// prefix + number + ".bmp" for the image at a 1-based position.
std::string AutomaticExportPath(const std::string& prefix, int32_t position, int32_t startAt, bool padWithZeros,
                                int32_t digits);

// The name the Save dialog of one image of several proposes: the document's
// name without its extension ("image" while untitled), the number the image
// shows in the grid, ".bmp".
std::string ProposedExportName(const std::string& documentPath, int32_t number);

// The target of the one-image Save dialog: the first three filter entries
// name theirs; "All Files" takes it from the typed ending (".spr" SPR, ".s16"
// S16 5-6-5), a bitmap for any other ending or none.
ExportFileType ExportTypeForSaveChoice(int filterIndex, const std::string& path);

// A number box's text (digits only) as a 16-bit count: empty is 0, more than
// 32767 is 32767.
int16_t ReadNumberBox(const std::string& text);

} // namespace frambly
