/*
 * Reads the editor's settings from the registry once at start and writes them back at exit.
 * LoadSettings fills the struct through a SettingsReader that also records each stored value in
 * AsRead, reads the recent files, keeps any read failure, and then picks where each file dialog
 * starts. SaveSettings relies on AsRead and ReadFailure from that load, so it must come after it.
 * After a failed read it writes nothing; otherwise WriteSettings hands the snapshot to a
 * SettingsWriter and adds the newly opened recent files.
 */
#include "frambly_settings.h"

#include "core/media/game_palette.h"
#include "core/settings/registry_key.h"
#include "core/settings/settings_writer.h"

#include <filesystem>

namespace frambly {

namespace {

// The sprite file editor's stored texts: every number, and a Boolean given as
// a number, is a 16-bit whole number.
constexpr settings::SettingsTextRules kTextRules{.numbersIn16Bits = true, .fractionalBooleans = false};

void ReadSettingsFrom(settings::RegistryKey& key, FramblySettings& s)
{
    // Cleared first so that a second load builds its snapshot from this read alone.
    s.AsRead.clear();
    settings::SettingsReader reader(key, kTextRules, s.AsRead);
    reader.WholeNumber("InsertImageBeforeAfter", s.InsertImageBeforeAfter);
    reader.WholeNumber("SpriteNumbering", s.SpriteNumbering);
    // The third argument is the range check: a stored type outside 0 to 3, such as 7, is not taken
    // and the field reads as its default.
    reader.WholeNumber("DefaultSpriteType", s.DefaultSpriteType, IsUsableSpriteType);
    reader.WholeNumber("ThumbnailSize", s.ThumbnailSize, IsUsableThumbnailSize);
    reader.WholeNumber("ThumbnailSpacing", s.ThumbnailSpacing, IsUsableThumbnailSpacing);
    reader.Boolean("ThumbnailShowImages", s.ThumbnailShowImages);
    reader.Boolean("ThumbnailShowCaptions", s.ThumbnailShowCaptions);
    reader.Text("DefaultLoadFolder", s.DefaultLoadFolder);
    reader.Text("DefaultSaveFolder", s.DefaultSaveFolder);
    reader.Text("DefaultImportFolder", s.DefaultImportFolder);
    reader.Text("DefaultExportFolder", s.DefaultExportFolder);
}

std::string StartFolder(const std::string& defaultFolder)
{
    // An empty default means the process's current folder; if that cannot be found, the error_code
    // overload yields an empty path, so the result is an empty string.
    if (!defaultFolder.empty())
        return defaultFolder;
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

} // namespace

void LoadSettings(FramblySettings& settings)
{
    media::InitialisePalettePath();
    settings::RegistryKey key;
    // If the key can be neither opened nor created, every field keeps its default and the recent
    // list stays as it was.
    if (key.OpenKey(settings::HKEY_CURRENT_USER, kFramblyKey, true)) {
        ReadSettingsFrom(key, settings);
        settings.RecentFiles.ReadFromRegistry(key);
        key.CloseKey();
    }
    // Taken whether or not the key opened; SaveSettings refuses to write while this holds a
    // reason.
    settings.ReadFailure = key.ReadFailure();
    settings.CurrentLoadFolder = StartFolder(settings.DefaultLoadFolder);
    settings.CurrentSaveFolder = StartFolder(settings.DefaultSaveFolder);
    settings.CurrentImportFolder = StartFolder(settings.DefaultImportFolder);
    settings.CurrentExportFolder = StartFolder(settings.DefaultExportFolder);
}

namespace {

void WriteSettings(FramblySettings& s, settings::RegistryKey& key)
{
    settings::SettingsWriter writer(key, s.AsRead);
    writer.WholeNumber("InsertImageBeforeAfter", s.InsertImageBeforeAfter);
    writer.WholeNumber("SpriteNumbering", s.SpriteNumbering);
    writer.WholeNumber("DefaultSpriteType", s.DefaultSpriteType);
    writer.WholeNumber("ThumbnailSize", s.ThumbnailSize);
    writer.WholeNumber("ThumbnailSpacing", s.ThumbnailSpacing);
    writer.Boolean("ThumbnailShowImages", s.ThumbnailShowImages);
    writer.Boolean("ThumbnailShowCaptions", s.ThumbnailShowCaptions);
    writer.Text("DefaultLoadFolder", s.DefaultLoadFolder);
    writer.Text("DefaultSaveFolder", s.DefaultSaveFolder);
    writer.Text("DefaultImportFolder", s.DefaultImportFolder);
    writer.Text("DefaultExportFolder", s.DefaultExportFolder);
    s.RecentFiles.StoreAdditions(key);
}

} // namespace

settings::SettingsSave SaveSettings(FramblySettings& s)
{
    if (s.ReadFailure)
        return {}; // what is stored may hold more than this window could read
    // The writing runs inside SaveSettingsInKey, on the key that it passes to the lambda.
    return settings::SaveSettingsInKey(kFramblyKey, [&s](settings::RegistryKey& key) { WriteSettings(s, key); });
}

} // namespace frambly
