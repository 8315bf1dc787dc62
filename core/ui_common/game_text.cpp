/*
 * Checks text against Windows-1252 and builds messages that name the first character it cannot
 * hold. It shows that refusal in a message box and selects the character in a line or plain text
 * box. platform::FirstCharacterOutsideCp1252 finds the character, and FirstRefusedSpan turns it
 * into a position and length in the box's UTF-16 text.
 */
#include "game_text.h"

#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <optional>
#include <utility>

namespace ui_common {

namespace {

// Where the first character that Windows-1252 cannot hold stands in text, and
// how many of its UTF-16 units it takes.
std::optional<std::pair<int, int>> FirstRefusedSpan(const QString& text)
{
    const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(text);
    if (!refused)
        return std::nullopt;
    // A character beyond U+FFFF takes two UTF-16 units, so the span covers both; the index is the
    // character's first occurrence in text.
    const QString character = QString::fromUcs4(&*refused, 1);
    return std::pair{static_cast<int>(text.indexOf(character)), static_cast<int>(character.size())};
}

// "The character "x" (U+0078)".
std::string NamedCharacter(char32_t character)
{
    const QString shown = QString::fromUcs4(&character, 1);
    // At least four hex digits, upper case: 0x3a9 gives U+03A9, and 0x1F600 gives U+1F600.
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    return "The character \"" + platform::ToUtf8(shown) + "\" (" + platform::ToUtf8(code) + ")";
}

} // namespace

std::string OutsideCp1252Message(char32_t character)
{
    return NamedCharacter(character)
           + " cannot be stored: the games' files hold only Western European (Windows-1252) characters.";
}

std::string UnsendableCharacterMessage(char32_t character)
{
    return NamedCharacter(character)
           + " cannot be sent: the games take only Western European (Windows-1252) characters.";
}

void ShowOutsideCp1252Refusal(char32_t character, const std::string& title)
{
    platform::ShowMessageBox(OutsideCp1252Message(character), title, platform::MessageIcon::Exclamation);
}

bool CanStoreAsGameText(const QString& text, const std::string& title)
{
    const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(text);
    // The box is shown only on a refusal; text that fits shows nothing.
    if (refused)
        ShowOutsideCp1252Refusal(*refused, title);
    return !refused;
}

bool SelectFirstCharacterOutsideCp1252(QLineEdit* box)
{
    const std::optional<std::pair<int, int>> span = FirstRefusedSpan(box->text());
    if (span)
        box->setSelection(span->first, span->second);
    return span.has_value();
}

bool SelectFirstCharacterOutsideCp1252(QPlainTextEdit* box)
{
    const std::optional<std::pair<int, int>> span = FirstRefusedSpan(box->toPlainText());
    if (span) {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(span->first);
        // The anchor stays at the character's start while the position moves past it, so the
        // cursor selects exactly that character.
        cursor.setPosition(span->first + span->second, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
    return span.has_value();
}

} // namespace ui_common
