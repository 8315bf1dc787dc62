/*
 * Checks loading and saving of the sprite editor's settings through the registry-style key store.
 * Store writes one text value under kFramblyKey and Stored reads one back. Tests use them to seed
 * values before LoadSettings and to inspect what SaveSettings wrote. The first test expects
 * defaults, so it needs a key that holds none of these values yet.
 */
#include "sprite_file_editor/frambly_settings.h"

#include "core/settings/registry_key.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace frambly;

namespace {

void Store(const char* name, const std::string& text)
{
    settings::RegistryKey key;
    // Passing true creates the key when it is missing. ASSERT_TRUE in a void helper only returns
    // from the helper, so the calling test continues after a failed store.
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, kFramblyKey, true));
    ASSERT_TRUE(key.SetKeyValue(name, settings::REG_SZ, text));
}

std::optional<std::string> Stored(const char* name)
{
    settings::RegistryKey key;
    std::string value;
    // A failure either to open the existing key or to read the value yields std::nullopt. This
    // tells an absent value apart from an empty one.
    if (!key.OpenKey(settings::HKEY_CURRENT_USER, kFramblyKey, false) || !key.GetKeyValue(name, value, false))
        return std::nullopt;
    return value;
}

} // namespace

TEST(FramblySettings, FirstStartUsesDefaultsAndWritesEveryValue)
{
    FramblySettings s;
    LoadSettings(s);
    // With nothing stored, both current folders fall back to the process's working directory.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(s.CurrentLoadFolder, here);
    EXPECT_EQ(s.CurrentExportFolder, here);
    EXPECT_EQ(s.ThumbnailSize, 64);
    SaveSettings(s);
    // Every value is written as text, with booleans as True and the default folders as empty
    // strings. The current folders are not written under these names.
    const std::pair<const char*, const char*> expected[] = {
        {"InsertImageBeforeAfter", "-1"}, {"SpriteNumbering", "0"},     {"DefaultSpriteType", "0"},
        {"ThumbnailSize", "64"},          {"ThumbnailSpacing", "8"},    {"ThumbnailShowImages", "True"},
        {"ThumbnailShowCaptions", "True"}, {"DefaultLoadFolder", ""},   {"DefaultSaveFolder", ""},
        {"DefaultImportFolder", ""},      {"DefaultExportFolder", ""},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Stored(name), std::optional<std::string>(text)) << name;
}

TEST(FramblySettings, StoredValuesAreReadBack)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    Store("InsertImageBeforeAfter", "1");
    Store("SpriteNumbering", "1");
    Store("DefaultSpriteType", "3");
    Store("ThumbnailSize", "128");
    Store("ThumbnailSpacing", "0");
    // Booleans are accepted as lower-case false and as 1, not only as True or False.
    Store("ThumbnailShowImages", "false");
    Store("ThumbnailShowCaptions", "1");
    Store("DefaultLoadFolder", folder);
    FramblySettings s;
    LoadSettings(s);
    EXPECT_EQ(s.InsertImageBeforeAfter, 1);
    EXPECT_EQ(s.SpriteNumbering, 1);
    EXPECT_EQ(s.DefaultSpriteType, 3);
    EXPECT_EQ(s.ThumbnailSize, 128);
    EXPECT_EQ(s.ThumbnailSpacing, 0);
    EXPECT_FALSE(s.ThumbnailShowImages);
    EXPECT_TRUE(s.ThumbnailShowCaptions);
    EXPECT_EQ(s.CurrentLoadFolder, folder);
}

TEST(FramblySettings, ValuesTheGridCannotUseReadAsDefaults)
{
    struct Case { const char* name; const char* text; };
    // Each bad value is stored alone, and all five checked fields must then equal a default-built
    // FramblySettings. Earlier bad values stay stored as the loop goes on, which is harmless
    // because each of them must also fall back. Sprite types 0 to 3 are the accepted range here.
    const Case cases[] = {
        {"ThumbnailSize", "0"},        {"ThumbnailSize", "-64"},     {"ThumbnailSize", "big"},
        {"ThumbnailSize", "70000"},    {"ThumbnailSpacing", "-1"},   {"ThumbnailSpacing", "8.5"},
        {"DefaultSpriteType", "4"},    {"DefaultSpriteType", "-1"},  {"ThumbnailShowImages", "maybe"},
        {"SpriteNumbering", ""},
    };
    for (const Case& c : cases) {
        Store(c.name, c.text);
        FramblySettings s;
        LoadSettings(s);
        const FramblySettings defaults;
        EXPECT_EQ(s.ThumbnailSize, defaults.ThumbnailSize) << c.name << "=" << c.text;
        EXPECT_EQ(s.ThumbnailSpacing, defaults.ThumbnailSpacing) << c.name << "=" << c.text;
        EXPECT_EQ(s.DefaultSpriteType, defaults.DefaultSpriteType) << c.name << "=" << c.text;
        EXPECT_EQ(s.ThumbnailShowImages, defaults.ThumbnailShowImages) << c.name << "=" << c.text;
        EXPECT_EQ(s.SpriteNumbering, defaults.SpriteNumbering) << c.name << "=" << c.text;
    }
}

TEST(FramblySettings, RecentFilesShareTheKey)
{
    FramblySettings s;
    // Recent files are saved under the same key as MRUFile0, and loading a fresh FramblySettings
    // reads that entry back as item 0.
    s.RecentFiles.Add("/a/fish.spr");
    SaveSettings(s);
    EXPECT_EQ(Stored("MRUFile0"), std::optional<std::string>("/a/fish.spr"));
    FramblySettings again;
    LoadSettings(again);
    EXPECT_EQ(again.RecentFiles.Item(0), "/a/fish.spr");
}

