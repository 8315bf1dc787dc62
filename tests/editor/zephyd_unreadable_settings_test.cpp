#include "zephyd_window_fixture.h"

#include "platform/registry_store.h"
#include "registry_lock.h"
#include "full_disk_vfs.h"
#include "refused_registry_values.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using platform::RegistryRoot;

const char* const kProductKey = "SOFTWARE\\Drovane\\Zephyd\\1.x";

void Seed(platform::RegistryStore& store, RegistryRoot root, const char* key,
          std::vector<std::pair<std::string, std::string>> values)
{
    ASSERT_TRUE(store.CreateKey(root, key));
    for (const auto& [name, value] : values)
        ASSERT_TRUE(store.SetValue(root, key, name, value));
}

std::vector<std::pair<std::string, std::string>> StoredSettings(const std::string& path)
{
    platform::RegistryStore store(path);
    std::vector<std::pair<std::string, std::string>> stored;
    for (const auto& value : store.Values(RegistryRoot::CurrentUser, kProductKey))
        stored.emplace_back(value.name, std::get<std::string>(value.value));
    return stored;
}

TEST(ZephydUnreadableSettings, ALockIsWaitedForOnceSaidInOneBoxAndTheSettingsAreNotWrittenOverAtExit)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        Seed(seed, RegistryRoot::CurrentUser, kProductKey, {{"ScriptEditorFontName", "Arial"}, {"ScriptEditorTabSize", "8"}});
        // Both games and no stored game: a start that could read would ask which game.
        Seed(seed, RegistryRoot::LocalMachine, "SOFTWARE\\Millennium Interactive\\Creatures\\1.0", {{"Main Directory", "/c1/"}});
        Seed(seed, RegistryRoot::LocalMachine, "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0", {{"Main Directory", "/c2/"}});
    }
    testsupport::RegistryLock lock(path);
    ASSERT_TRUE(lock.Held());
    testing::internal::CaptureStderr();
    {
        const auto start = std::chrono::steady_clock::now();
        testsupport::ZephydWindow w;
        // One wait of a few seconds in all, not one for every value.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        ASSERT_EQ(w.messages.Messages().size(), 1u);
        EXPECT_EQ(w.messages.Last().text,
                  "Zephyd could not read its settings (database is locked).\n\nZephyd starts with the default "
                  "settings in place of those it could not read, and will not save its settings when it closes, "
                  "so that the stored ones are kept.");
        EXPECT_EQ(w.messages.Last().title, "Zephyd");
        EXPECT_EQ(w.messages.Last().icon, platform::MessageIcon::Exclamation);
        const editor::ZephydSettings& settings = w.window.Settings();
        EXPECT_EQ(settings.ScriptEditor.ScriptEditorFontName, QStringLiteral("Courier New"));
        EXPECT_EQ(settings.UseCreaturesVersion, 2);
        EXPECT_TRUE(w.window.isVisible());

        w.window.Settings().ScriptEditor.ScriptEditorTabSize = 2;
        lock.Release(); // even once the registry can be read again, exit leaves it alone
        EXPECT_TRUE(w.window.close());
        EXPECT_EQ(w.messages.Messages().size(), 1u);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(StoredSettings(path), (std::vector<std::pair<std::string, std::string>>{
                                        {"ScriptEditorFontName", "Arial"}, {"ScriptEditorTabSize", "8"}}));
}

// A disk that fills after start: the window says once, at exit, that its
// settings could not be saved, with the first failure.
TEST(ZephydUnreadableSettings, SettingsThatCannotBeSavedAtExitAreSaidInOneBox)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        Seed(seed, RegistryRoot::CurrentUser, kProductKey, {{"UseCreaturesVersion", "1"}});
    }
    testsupport::RegistryLock(path).Release(); // leaves it in rollback-journal mode, readable on a full disk
    testsupport::FullDisk full;
    testsupport::ZephydWindow w;
    ASSERT_TRUE(w.messages.Empty());
    EXPECT_EQ(w.window.Settings().UseCreaturesVersion, 1);
    w.window.Settings().CLIAlwaysOnTop = true;
    w.window.Settings().UseCreaturesVersion = 2;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(w.window.close());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, "Zephyd could not save its settings (database or disk is full).");
    EXPECT_EQ(w.messages.Last().title, "Zephyd");
}

// A registry that saves most of the settings and refuses some: the one box at
// exit says how many values were not saved.
TEST(ZephydUnreadableSettings, SettingsSavedInPartSayHowManyWereNot)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        Seed(seed, RegistryRoot::CurrentUser, kProductKey, {{"UseCreaturesVersion", "1"}});
    }
    ASSERT_TRUE(testsupport::RefuseRegistryValues(path, {"CLIAlwaysOnTop", "ScriptEditorTop", "DefaultSaveFolder"}));
    testsupport::ZephydWindow w;
    ASSERT_TRUE(w.messages.Empty());
    w.window.Settings().CLIAlwaysOnTop = true;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(w.window.close());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text,
              "Zephyd saved 8 of the 11 values of its settings; 3 values could not be saved (refused).");
}

} // namespace
