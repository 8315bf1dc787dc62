#pragma once

class QComboBox;
class QLineEdit;

namespace scripting {

// A box whose whole text is selected whenever it gets the focus, so that
// typing replaces the value.
void SelectAllOnEntry(QLineEdit* box);
void SelectAllOnEntry(QComboBox* editableBox);

// A number box of the insert dialogs: digits only, typed or pasted, and its
// whole text selected on entry.
void MakeNumberBox(QLineEdit* box);

} // namespace scripting
