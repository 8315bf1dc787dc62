#pragma once

#include <QString>

#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace ui_common {

// The games' files hold their text one Windows-1252 byte a character; what a
// user types must fit before it is stored.

// The refusal of a character that those files cannot hold, naming it.
std::string OutsideCp1252Message(char32_t character);
void ShowOutsideCp1252Refusal(char32_t character, const std::string& title);
// The refusal of such a character in a script sent straight to a game.
std::string UnsendableCharacterMessage(char32_t character);

// Whether text can be stored as the games' text; when it cannot, the refusal
// of its first such character is shown under title and the answer is false.
bool CanStoreAsGameText(const QString& text, const std::string& title);

// Selects the first character of the box's text that those files cannot
// hold, so that the user sees what to mend; false when every character fits.
bool SelectFirstCharacterOutsideCp1252(QLineEdit* box);
bool SelectFirstCharacterOutsideCp1252(QPlainTextEdit* box);

} // namespace ui_common
