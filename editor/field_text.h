#pragma once

#include <QString>

class QWidget;

namespace editor {

// The texts of the main window's edit fields (line edits, the agent-name
// combo box, the description) as the author meets them. A text that the file
// cannot hold is refused and stays in its box, as typed, until it is mended.

// The text the box shows; empty for a control that is no text box.
QString TextOfBox(const QWidget* box);
// Whether the box holds a character that the file cannot hold.
bool HoldsTextToMend(const QWidget* box);
// Selects the first such character; false when there is none.
bool SelectTextToMend(QWidget* box);
// Gives the box the focus with that character selected.
void ShowTextToMend(QWidget* box);
// Entering a field selects its whole text, or in a text to mend the character to mend.
void SelectOnEntry(QWidget* box);

} // namespace editor
