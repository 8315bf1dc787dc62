/*
 * Keeps the console's script history in the registry store. Loading reads numbered values until
 * one is missing and drops repeats, saving writes each entry under its number, and adding moves a
 * script to the front and trims the list. HistoryWithScriptsSent reloads what is stored and
 * replays the session's scripts through AddToCommandHistory, so saving its result merges with what
 * another console stored instead of overwriting it.
 */
#include "command_history.h"

#include "macro_sender.h"

#include "core/settings/registry_key.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <string>

namespace scripting {

namespace {

std::string HistoryValueName(int number)
{
    return "CLIHistory" + std::to_string(number);
}

void ShowSaveFailure(const char* text)
{
    platform::ShowMessageBox(text, kZephydTitle, platform::MessageIcon::Exclamation);
}

} // namespace

QStringList LoadCommandHistory(platform::RegistryStore& store)
{
    QStringList history;
    settings::RegistryKey key(store);
    if (!key.OpenKey(settings::HKEY_CURRENT_USER, kZephydRegistryKey, false))
        return history;
    for (int number = 0; number < kCommandHistorySize; ++number) {
        std::string value;
        // The first missing number ends the read, so a gap hides every value numbered after it.
        if (!key.GetKeyValue(HistoryValueName(number), value, false))
            break;
        const QString text = platform::FromUtf8(value);
        if (!history.contains(text))
            history.append(text);
    }
    return history;
}

bool SaveCommandHistory(platform::RegistryStore& store, const QStringList& history)
{
    settings::RegistryKey key(store);
    if (!key.OpenKey(settings::HKEY_CURRENT_USER, kZephydRegistryKey, true)) {
        ShowSaveFailure("Could not open Zephyd registry key for saving Command Line history!");
        return false;
    }
    // Only numbers 0 to size-1 are written; values stored under higher numbers are left as they
    // were.
    for (int number = 0; number < history.size(); ++number) {
        if (!key.SetKeyValue(HistoryValueName(number), settings::REG_SZ, platform::ToUtf8(history.at(number)))) {
            ShowSaveFailure("Could not save Command Line history to Zephyd registry key!");
            return false;
        }
    }
    return true;
}

void AddToCommandHistory(QStringList& history, const QString& text)
{
    // One removal is enough because the list never holds repeats. For example, ten entries plus a
    // new text make eleven after prepend, and the loop below drops the last one.
    history.removeOne(text);
    history.prepend(text);
    while (history.size() > kCommandHistorySize)
        history.removeLast();
}

QStringList HistoryWithScriptsSent(platform::RegistryStore& store, const QStringList& scriptsSent)
{
    QStringList history = LoadCommandHistory(store);
    for (const QString& script : scriptsSent)
        AddToCommandHistory(history, script);
    return history;
}

} // namespace scripting
