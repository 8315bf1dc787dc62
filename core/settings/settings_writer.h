#pragma once

#include "settings_reader.h"

#include <cstdint>
#include <string>

namespace settings {

class RegistryKey;

// Writes the settings of one window back to its open key, in the order called.
// Several windows of a program share the key, so a window writes only what it
// changed since it read the key (as the snapshot holds it), and what the key
// lacks (a first start fills the key); the rest may be another window's. What
// it writes becomes the snapshot's.
class SettingsWriter {
public:
    SettingsWriter(RegistryKey& key, SettingsSnapshot& read);

    void Text(const std::string& name, const std::string& setting);
    void Boolean(const std::string& name, bool setting);
    void WholeNumber(const std::string& name, std::int64_t setting);

private:
    // Changed since the window read it, or missing from the key now.
    bool ShouldWrite(const std::string& name, const std::string& text) const;

    RegistryKey& key_;
    SettingsSnapshot& read_;
};

} // namespace settings
