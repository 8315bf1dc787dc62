/*
 * Writes each setting as text only when the snapshot shows it changed or the key no longer holds
 * it, and records in the snapshot only what SetKeyValue saved.
 */
#include "settings_writer.h"

#include "registry_key.h"

namespace settings {

SettingsWriter::SettingsWriter(RegistryKey& key, SettingsSnapshot& read) : key_(key), read_(read) {}

bool SettingsWriter::ShouldWrite(const std::string& name, const std::string& text) const
{
    const auto read = read_.find(name);
    if (read == read_.end() || read->second != text)
        return true;
    std::string stored;
    // An unchanged value is still written when the key cannot give it now.
    return !key_.GetKeyValue(name, stored, false);
}

void SettingsWriter::Text(const std::string& name, const std::string& setting)
{
    if (ShouldWrite(name, setting) && key_.SetKeyValue(name, REG_SZ, setting))
        read_[name] = setting;
}

void SettingsWriter::Boolean(const std::string& name, bool setting)
{
    Text(name, BooleanText(setting));
}

void SettingsWriter::WholeNumber(const std::string& name, std::int64_t setting)
{
    Text(name, std::to_string(setting));
}

} // namespace settings
