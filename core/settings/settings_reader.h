#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace settings {

class RegistryKey;

// How a program's stored texts read as its settings. Every setting is stored as
// text: numbers in decimal, Booleans "True" and "False".
struct SettingsTextRules {
    // Numbers are read as 16-bit whole numbers, then widened to their setting;
    // otherwise in the width of the setting itself.
    bool numbersIn16Bits = false;
    // A Boolean may be written as any number, fractions too ("0.5" is true);
    // otherwise as a whole number of 16 bits. Non-zero is true either way.
    bool fractionalBooleans = false;
};

// What each setting held once a window had read its key, in the text it is
// written as; SettingsWriter compares against it.
using SettingsSnapshot = std::map<std::string, std::string>;

// A decimal whole number, blanks around it and a sign allowed.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text);
std::optional<std::int16_t> ParseInt16(const std::string& text);
// "True" or "False" in any case, or a number (true when not zero).
std::optional<bool> ParseBoolean(const std::string& text, const SettingsTextRules& rules = {});

const char* BooleanText(bool value);

// Reads the settings of one open key. A setting whose value is missing, or does
// not read as its type, keeps the value it has (its default); each then notes
// in the snapshot what it holds.
class SettingsReader {
public:
    SettingsReader(RegistryKey& key, SettingsTextRules rules, SettingsSnapshot& snapshot);

    void Text(const std::string& name, std::string& setting);
    void Boolean(const std::string& name, bool& setting);
    template <typename Number>
    void WholeNumber(const std::string& name, Number& setting)
    {
        WholeNumber(name, setting, [](std::int64_t) { return true; });
    }
    // usable must accept the number too.
    template <typename Number, typename Usable>
    void WholeNumber(const std::string& name, Number& setting, Usable usable)
    {
        if (const auto number = ReadWholeNumber(name, std::numeric_limits<Number>::min(),
                                                std::numeric_limits<Number>::max());
            number && usable(*number))
            setting = static_cast<Number>(*number);
        Note(name, std::to_string(setting));
    }

    // The stored text as it stands, for a setting read in a way of its own; nothing
    // is noted until Note.
    std::optional<std::string> StoredText(const std::string& name);
    void Note(const std::string& name, const std::string& text);

private:
    std::optional<std::int64_t> ReadWholeNumber(const std::string& name, std::int64_t least, std::int64_t most);

    RegistryKey& key_;
    SettingsTextRules rules_;
    SettingsSnapshot& snapshot_;
};

} // namespace settings
