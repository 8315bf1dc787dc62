#pragma once

#include <functional>
#include <optional>
#include <string>

namespace settings {

class RegistryKey;

// What a program says, once at start, when its settings could not be read:
// it runs on what it could read, and leaves the stored settings alone at exit.
std::string UnreadableSettingsMessage(const std::string& programTitle, const std::string& reason);

// How the settings a program wrote at exit through one key were saved.
struct SettingsSave {
    std::optional<std::string> failure; // the first failure; nothing when every value was saved
    int written = 0;                    // the values written
    int notSaved = 0;                   // of those, the ones that could not be saved
};

// Opens the program's key under HKEY_CURRENT_USER, making it when missing,
// and has write store the settings through it: how they were saved. A key
// that cannot be opened saves nothing.
SettingsSave SaveSettingsInKey(const std::string& keyPath, const std::function<void(RegistryKey& key)>& write);

// What a program says, once at exit, when its settings were not all saved:
// how many values were not, with the first failure; nothing when all were.
std::optional<std::string> UnsavedSettingsMessage(const std::string& programTitle, const SettingsSave& save);

} // namespace settings
