#pragma once

#include <QString>

#include <functional>

namespace scripting {

// How the script tools reach a game: game 1 or 2, a script in the one-line
// form, and the reply. True when the game took the script; a failure has been
// reported by the sender already. The programs pass SendMacroToCreatures.
using MacroSender = std::function<bool(int game, const QString& macro, QString& reply)>;

// The main editor's name, the title of the script tools' message boxes.
inline constexpr char kZephydTitle[] = "Zephyd";

// The main editor's own key under HKEY_CURRENT_USER.
inline constexpr char kZephydRegistryKey[] = "SOFTWARE\\Drovane\\Zephyd\\1.x";

} // namespace scripting
