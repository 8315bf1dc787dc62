/*
 * Checks the exit message built from a settings save when the registry store refuses some value
 * names. An empty save runs first, then the names b, d and f are marked as refused in the default
 * database, and each case saves its own names into the same key. Every case must count all of its
 * names as written, and the message must say how many of them were not saved, or be empty when
 * none were refused.
 */
#include "core/settings/registry_key.h"
#include "core/settings/unreadable_settings.h"

#include "platform/registry_store.h"
#include "refused_registry_values.h"

#include <gtest/gtest.h>

namespace {

using settings::RegistryKey;

const char* const kKey = "SOFTWARE\\Drovane\\Tester\\1.x";

// A registry that saves some values and refuses others: a program's exit
// says how many of the values it wrote were not saved, and nothing when all were.
TEST(UnsavedSettings, AnExitSaysHowManyValuesWereNotSaved)
{
    // An empty save must succeed first, so that later failures can only come from the refused
    // names.
    ASSERT_TRUE(settings::SaveSettingsInKey(kKey, [](RegistryKey&) {}).failure == std::nullopt);
    ASSERT_TRUE(testsupport::RefuseRegistryValues(platform::RegistryStore::DefaultDatabasePath(), {"b", "d", "f"}));
    const struct {
        std::vector<std::string> names;
        std::optional<std::string> message;
    } cases[] = {
        {{"a", "c", "e"}, std::nullopt},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
         "Tester saved 8 of the 11 values of its settings; 3 values could not be saved (refused)."},
        {{"a", "b"}, "Tester saved 1 of the 2 values of its settings; 1 value could not be saved (refused)."},
        {{"b", "d"}, "Tester could not save its settings (refused)."},
    };
    // Anything written to standard error during the saves is captured here and thrown away once
    // the loop ends.
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        const settings::SettingsSave save = settings::SaveSettingsInKey(kKey, [&c](RegistryKey& key) {
            for (const std::string& name : c.names)
                key.SetKeyValue(name, settings::REG_SZ, std::string("value"));
        });
        // written counts every name that was set, refused or not: the eleven-name case gives 11
        // although only 8 of those values are saved.
        EXPECT_EQ(save.written, static_cast<int>(c.names.size()));
        EXPECT_EQ(settings::UnsavedSettingsMessage("Tester", save), c.message) << c.names.size();
    }
    testing::internal::GetCapturedStderr();
}

} // namespace
