#include "frambly_settings.h"

#include "core/media/game_palette.h"
#include "core/settings/registry_key.h"

#include <cctype>
#include <charconv>
#include <filesystem>

namespace frambly {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::string> ReadText(settings::RegistryKey& key, const char* name)
{
    std::string value;
    if (!key.GetKeyValue(name, value, false))
        return std::nullopt;
    return value;
}

template <typename Number, typename Check>
void ReadNumber(settings::RegistryKey& key, const char* name, Number& target, Check usable)
{
    const auto text = ReadText(key, name);
    if (!text)
        return;
    const auto number = ParseInt16(*text);
    if (number && usable(*number))
        target = Number(*number);
}

void ReadBoolean(settings::RegistryKey& key, const char* name, bool& target)
{
    if (const auto text = ReadText(key, name))
        if (const auto value = ParseBoolean(*text))
            target = *value;
}

void ReadFolder(settings::RegistryKey& key, const char* name, std::string& target)
{
    if (const auto text = ReadText(key, name))
        target = *text;
}

void ReadSettingsFrom(settings::RegistryKey& key, FramblySettings& s)
{
    const auto any = [](int) { return true; };
    ReadNumber(key, "InsertImageBeforeAfter", s.InsertImageBeforeAfter, any);
    ReadNumber(key, "SpriteNumbering", s.SpriteNumbering, any);
    ReadNumber(key, "DefaultSpriteType", s.DefaultSpriteType, IsUsableSpriteType);
    ReadNumber(key, "ThumbnailSize", s.ThumbnailSize, IsUsableThumbnailSize);
    ReadNumber(key, "ThumbnailSpacing", s.ThumbnailSpacing, IsUsableThumbnailSpacing);
    ReadBoolean(key, "ThumbnailShowImages", s.ThumbnailShowImages);
    ReadBoolean(key, "ThumbnailShowCaptions", s.ThumbnailShowCaptions);
    ReadFolder(key, "DefaultLoadFolder", s.DefaultLoadFolder);
    ReadFolder(key, "DefaultSaveFolder", s.DefaultSaveFolder);
    ReadFolder(key, "DefaultImportFolder", s.DefaultImportFolder);
    ReadFolder(key, "DefaultExportFolder", s.DefaultExportFolder);
}

std::string StartFolder(const std::string& defaultFolder)
{
    if (!defaultFolder.empty())
        return defaultFolder;
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

void WriteText(settings::RegistryKey& key, const char* name, const std::string& text)
{
    key.SetKeyValue(name, settings::REG_SZ, text);
}

const char* BooleanText(bool value) { return value ? "True" : "False"; }

} // namespace

std::optional<int16_t> ParseInt16(const std::string& text)
{
    std::string digits = Trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.erase(0, 1);
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end || value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return int16_t(value);
}

std::optional<bool> ParseBoolean(const std::string& text)
{
    const std::string word = Lower(Trimmed(text));
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    if (const auto number = ParseInt16(word))
        return *number != 0;
    return std::nullopt;
}

void LoadSettings(FramblySettings& settings)
{
    media::InitialisePalettePath();
    settings::RegistryKey key;
    if (key.OpenKey(settings::HKEY_CURRENT_USER, kFramblyKey, true)) {
        ReadSettingsFrom(key, settings);
        settings.RecentFiles.ReadFromRegistry(key);
        key.CloseKey();
    }
    settings.CurrentLoadFolder = StartFolder(settings.DefaultLoadFolder);
    settings.CurrentSaveFolder = StartFolder(settings.DefaultSaveFolder);
    settings.CurrentImportFolder = StartFolder(settings.DefaultImportFolder);
    settings.CurrentExportFolder = StartFolder(settings.DefaultExportFolder);
}

void SaveSettings(const FramblySettings& s)
{
    settings::RegistryKey key;
    if (!key.OpenKey(settings::HKEY_CURRENT_USER, kFramblyKey, true))
        return;
    WriteText(key, "InsertImageBeforeAfter", std::to_string(s.InsertImageBeforeAfter));
    WriteText(key, "SpriteNumbering", std::to_string(s.SpriteNumbering));
    WriteText(key, "DefaultSpriteType", std::to_string(s.DefaultSpriteType));
    WriteText(key, "ThumbnailSize", std::to_string(s.ThumbnailSize));
    WriteText(key, "ThumbnailSpacing", std::to_string(s.ThumbnailSpacing));
    WriteText(key, "ThumbnailShowImages", BooleanText(s.ThumbnailShowImages));
    WriteText(key, "ThumbnailShowCaptions", BooleanText(s.ThumbnailShowCaptions));
    WriteText(key, "DefaultLoadFolder", s.DefaultLoadFolder);
    WriteText(key, "DefaultSaveFolder", s.DefaultSaveFolder);
    WriteText(key, "DefaultImportFolder", s.DefaultImportFolder);
    WriteText(key, "DefaultExportFolder", s.DefaultExportFolder);
    s.RecentFiles.WriteToRegistry(key);
    key.CloseKey();
}

} // namespace frambly
