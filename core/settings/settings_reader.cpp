/*
 * Reads a window's settings from the stored texts of one open key. Each reader method fetches the
 * text through StoredText and parses it by the SettingsTextRules given. It keeps the setting's
 * current value when the text is missing or refused, then notes the value held, in written form,
 * in the snapshot SettingsWriter compares against.
 */
#include "settings_reader.h"

#include "registry_key.h"

#include <cctype>
#include <charconv>

namespace settings {

namespace {

// Drops only leading and trailing whitespace: "  12 " gives "12", and a text of blanks gives "".
std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// word must be lower case, since only text is folded: "TRUE" matches "true", while a longer or
// shorter text fails.
bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return i == text.size();
}

// Like ParseWholeNumber but as a double, so "0.5" reads; from_chars refuses a leading '+', hence
// it is dropped first.
std::optional<double> ParseAnyNumber(const std::string& text)
{
    std::string digits = Trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.erase(0, 1);
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

// The whole trimmed text must be one number: " +42 " gives 42, "42x" stops before the end and is
// refused, and a value beyond the int64 range comes back as an error and is refused.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text)
{
    std::string digits = Trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.erase(0, 1);
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> ParseInt16(const std::string& text)
{
    const auto number = ParseWholeNumber(text);
    if (!number || *number < INT16_MIN || *number > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(*number);
}

std::optional<bool> ParseBoolean(const std::string& text, const SettingsTextRules& rules)
{
    const std::string word = Trimmed(text);
    if (EqualsIgnoringCase(word, "true"))
        return true;
    if (EqualsIgnoringCase(word, "false"))
        return false;
    // Without fractionalBooleans, "0.5" and "70000" both fail ParseInt16, so the setting keeps its
    // value.
    if (rules.fractionalBooleans) {
        if (const auto number = ParseAnyNumber(word))
            return *number != 0.0;
    } else if (const auto number = ParseInt16(word)) {
        return *number != 0;
    }
    return std::nullopt;
}

const char* BooleanText(bool value)
{
    return value ? "True" : "False";
}

SettingsReader::SettingsReader(RegistryKey& key, SettingsTextRules rules, SettingsSnapshot& snapshot)
    : key_(key), rules_(rules), snapshot_(snapshot)
{
}

std::optional<std::string> SettingsReader::StoredText(const std::string& name)
{
    std::string value;
    // With bIgnoreFailure false, a missing value or a failed read gives nullopt rather than "".
    if (!key_.GetKeyValue(name, value, false))
        return std::nullopt;
    return value;
}

void SettingsReader::Note(const std::string& name, const std::string& text)
{
    snapshot_[name] = text;
}

void SettingsReader::Text(const std::string& name, std::string& setting)
{
    if (auto text = StoredText(name))
        setting = std::move(*text);
    Note(name, setting);
}

void SettingsReader::Boolean(const std::string& name, bool& setting)
{
    if (const auto text = StoredText(name))
        if (const auto value = ParseBoolean(*text, rules_))
            setting = *value;
    // The noted text is the one BooleanText gives, the same text SettingsWriter writes for the
    // value, so an unchanged Boolean compares equal.
    Note(name, BooleanText(setting));
}

std::optional<std::int64_t> SettingsReader::ReadWholeNumber(const std::string& name, std::int64_t least,
                                                            std::int64_t most)
{
    const auto text = StoredText(name);
    if (!text)
        return std::nullopt;
    // With numbersIn16Bits, a value outside -32768..32767 is refused before the setting's own
    // range is checked. For example, "300" read for a uint8_t setting passes the 16-bit step but
    // exceeds 255, so the result is nullopt.
    const auto number = rules_.numbersIn16Bits ? std::optional<std::int64_t>(ParseInt16(*text))
                                               : ParseWholeNumber(*text);
    if (!number || *number < least || *number > most)
        return std::nullopt;
    return number;
}

} // namespace settings
