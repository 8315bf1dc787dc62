#include "game_text.h"

#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

namespace ui_common {

std::string OutsideCp1252Message(char32_t character)
{
    const QString shown = QString::fromUcs4(&character, 1);
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0')).toUpper();
    return "The character \"" + platform::ToUtf8(shown) + "\" (" + platform::ToUtf8(code)
           + ") cannot be stored: the games' files hold only Western European (Windows-1252) characters.";
}

void ShowOutsideCp1252Refusal(char32_t character, const std::string& title)
{
    platform::ShowMessageBox(OutsideCp1252Message(character), title, platform::MessageIcon::Exclamation);
}

bool CanStoreAsGameText(const QString& text, const std::string& title)
{
    const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(text);
    if (refused)
        ShowOutsideCp1252Refusal(*refused, title);
    return !refused;
}

} // namespace ui_common
