/*
 * Builds the start and exit messages about settings and runs one save through a freshly opened
 * key, collecting that key's write failure and counts.
 */
#include "unreadable_settings.h"

#include "registry_key.h"

namespace settings {

std::string UnreadableSettingsMessage(const std::string& programTitle, const std::string& reason)
{
    return programTitle + " could not read its settings (" + reason + ").\n\n" + programTitle +
           " starts with the default settings in place of those it could not read, and will not save its "
           "settings when it closes, so that the stored ones are kept.";
}

SettingsSave SaveSettingsInKey(const std::string& keyPath, const std::function<void(RegistryKey& key)>& write)
{
    RegistryKey key;
    if (!key.OpenKey(HKEY_CURRENT_USER, keyPath, true))
        return {key.OpenFailure(), 0, 0};
    write(key);
    return {key.WriteFailure(), key.ValuesWritten(), key.ValuesNotSaved()};
}

std::optional<std::string> UnsavedSettingsMessage(const std::string& programTitle, const SettingsSave& save)
{
    if (!save.failure)
        return std::nullopt;
    // Zero counted failures (as after an open failure) or every value failing gives the plain
    // message; written 5 and notSaved 2 gives "saved 3 of the 5 values".
    if (save.notSaved <= 0 || save.notSaved >= save.written)
        return programTitle + " could not save its settings (" + *save.failure + ").";
    return programTitle + " saved " + std::to_string(save.written - save.notSaved) + " of the " +
           std::to_string(save.written) + " values of its settings; " + std::to_string(save.notSaved) +
           (save.notSaved == 1 ? " value" : " values") + " could not be saved (" + *save.failure + ").";
}

} // namespace settings
