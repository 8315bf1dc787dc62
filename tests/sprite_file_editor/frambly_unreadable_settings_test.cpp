/*
 * Checks how the window copes with a settings store it cannot use: a locked database at start-up
 * and a full disk at exit. Each test seeds the default database with ThumbnailSize 128, starts the
 * window, and then reads back the message boxes it recorded and the values left in the store. The
 * first test expects defaults in use and nothing written at close; the second expects the stored
 * settings read and one box for the failed save.
 */
#include "frambly_window_fixture.h"

#include "platform/registry_store.h"
#include "registry_lock.h"
#include "full_disk_vfs.h"
#include "sprite_file_editor/frambly_settings.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

namespace {

using platform::RegistryRoot;

class FramblyUnreadableSettings : public frambly_test::FramblyWindow {};

TEST_F(FramblyUnreadableSettings, ALockedRegistryIsSaidInOneBoxAndTheSettingsAreNotWrittenOverAtExit)
{
    // The seed is written and its store closed before the lock is taken, so the stored 128 stands
    // apart from the default 64 the window falls back to.
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        ASSERT_TRUE(seed.CreateKey(RegistryRoot::CurrentUser, frambly::kFramblyKey));
        ASSERT_TRUE(seed.SetValue(RegistryRoot::CurrentUser, frambly::kFramblyKey, "ThumbnailSize", std::string("128")));
    }
    testsupport::RegistryLock lock(path);
    ASSERT_TRUE(lock.Held());
    // Output to standard error during start and close is held back; GetCapturedStderr below ends
    // this capture.
    testing::internal::CaptureStderr();
    Start();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text,
              "Frambly could not read its settings (database is locked).\n\nFrambly starts with the default "
              "settings in place of those it could not read, and will not save its settings when it closes, so "
              "that the stored ones are kept.");
    EXPECT_EQ(boxes.Last().title, "Frambly");
    EXPECT_EQ(window.Settings().ThumbnailSize, 64);

    // With a changed setting and the lock released, a save at close would succeed, so only the
    // window's own refusal keeps the store as seeded.
    window.Settings().SpriteNumbering = 1;
    lock.Release();
    EXPECT_TRUE(window.close());
    testing::internal::GetCapturedStderr();
    platform::RegistryStore after(path);
    const auto stored = after.Values(RegistryRoot::CurrentUser, frambly::kFramblyKey);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "ThumbnailSize");
    EXPECT_EQ(stored[0].value, platform::RegistryValue(std::string("128")));
}

// A disk that fills after start: the settings read, but not one of them can be
// written at exit. The window says so once, with the first failure.
TEST_F(FramblyUnreadableSettings, SettingsThatCannotBeSavedAtExitAreSaidInOneBox)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        ASSERT_TRUE(seed.CreateKey(RegistryRoot::CurrentUser, frambly::kFramblyKey));
        ASSERT_TRUE(seed.SetValue(RegistryRoot::CurrentUser, frambly::kFramblyKey, "ThumbnailSize", std::string("128")));
    }
    testsupport::RegistryLock(path).Release(); // leaves it in rollback-journal mode, readable on a full disk
    testsupport::FullDisk full;
    Start();
    ASSERT_TRUE(boxes.Empty());
    EXPECT_EQ(window.Settings().ThumbnailSize, 128);
    // Two changed settings mean two failed writes, yet only one box is expected, for the first
    // failure.
    window.Settings().ThumbnailSize = 32;
    window.Settings().SpriteNumbering = 1;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(window.close());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Frambly could not save its settings (database or disk is full).");
    EXPECT_EQ(boxes.Last().title, "Frambly");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
}

} // namespace
