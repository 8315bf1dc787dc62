/*
 * These tests check how the packager window reports settings it cannot use from its registry
 * store. Three cases are covered: a database locked at start, a disk that fills before exit, and a
 * store that refuses one value. Each test seeds the store at DefaultDatabasePath, captures the
 * message boxes with a MessageRecorder, and expects exactly one box. Afterwards the test reopens
 * the store to see which recent-file values were written. Standard error is captured and discarded
 * while the window loads and closes.
 */
#include "core/package/package_definition.h"
#include "packager/frm_packager.h"

#include "message_recorder.h"
#include "platform/registry_store.h"
#include "registry_lock.h"
#include "full_disk_vfs.h"
#include "refused_registry_values.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

namespace {

using platform::RegistryRoot;

// The CurrentUser key under which the window keeps its recent files as MRUFile0, MRUFile1 and so
// on.
const char* const kParcelonKey = "SOFTWARE\\Drovane\\Parcelon\\1.x";

// Two definitions opened make two recent files; closing the window saves them.
void OpenTwoDefinitionsThenClose(packager::frmPackager& window)
{
    // ASSERT in a void helper only returns from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    for (const char* name : {"one.pkd", "two.pkd"}) {
        const std::string opened = testsupport::SandboxPath(name);
        ASSERT_TRUE(package::WritePackageDefinition(opened, package::NewPackageDefinition()));
        window.OpenFileByExtension(opened);
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(window.close());
    testing::internal::GetCapturedStderr();
}

TEST(PackagerUnreadableSettings, ALockedRegistryIsSaidInOneBoxAndTheRecentFilesAreNotWrittenOverAtExit)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        ASSERT_TRUE(seed.CreateKey(RegistryRoot::CurrentUser, kParcelonKey));
        ASSERT_TRUE(seed.SetValue(RegistryRoot::CurrentUser, kParcelonKey, "MRUFile0", std::string("/kept.pkd")));
    }
    testsupport::RegistryLock lock(path);
    ASSERT_TRUE(lock.Held());
    platform::MessageRecorder boxes;
    testing::internal::CaptureStderr();
    {
        packager::frmPackager window;
        window.show();
        // The lock makes reading fail at start, and the window says so in one box as soon as it is
        // shown.
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text,
                  "Parcelon could not read its settings (database is locked).\n\nParcelon starts with the default "
                  "settings in place of those it could not read, and will not save its settings when it closes, so "
                  "that the stored ones are kept.");
        EXPECT_EQ(boxes.Last().title, "Parcelon");
        // A definition opened meanwhile would join the recent files at exit.
        const std::string opened = testsupport::SandboxPath("opened.pkd");
        ASSERT_TRUE(package::WritePackageDefinition(opened, package::NewPackageDefinition()));
        window.OpenFileByExtension(opened);
        ASSERT_EQ(window.DefinitionPath(), opened);
        // The lock is released before close(), so writing could succeed. MRUFile0 still being
        // /kept.pkd afterwards therefore shows that the window chose not to save.
        lock.Release();
        EXPECT_TRUE(window.close());
    }
    testing::internal::GetCapturedStderr();
    platform::RegistryStore after(path);
    const auto stored = after.Values(RegistryRoot::CurrentUser, kParcelonKey);
    // Only the seeded value is there; opened.pkd was never added.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value, platform::RegistryValue(std::string("/kept.pkd")));
}

// A disk that fills after start: the recent files cannot be stored at exit,
// which the window says once, with the first failure.
TEST(PackagerUnreadableSettings, RecentFilesThatCannotBeSavedAtExitAreSaidInOneBox)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        ASSERT_TRUE(seed.CreateKey(RegistryRoot::CurrentUser, kParcelonKey));
    }
    testsupport::RegistryLock(path).Release(); // leaves it in rollback-journal mode, readable on a full disk
    testsupport::FullDisk full;
    platform::MessageRecorder boxes;
    packager::frmPackager window;
    window.show();
    // Reading works on the full disk, so start shows no box; only saving at exit fails.
    ASSERT_TRUE(boxes.Empty());
    ASSERT_NO_FATAL_FAILURE(OpenTwoDefinitionsThenClose(window));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Parcelon could not save its settings (database or disk is full).");
    EXPECT_EQ(boxes.Last().title, "Parcelon");
}

// A registry that saves some of the recent files and refuses one: the box
// says how many values were not saved.
TEST(PackagerUnreadableSettings, RecentFilesSavedInPartSayHowManyWereNot)
{
    const std::string path = platform::RegistryStore::DefaultDatabasePath();
    {
        platform::RegistryStore seed(path);
        ASSERT_TRUE(seed.CreateKey(RegistryRoot::CurrentUser, kParcelonKey));
    }
    // The store refuses MRUFile1 only, so of the two recent files one is saved and one is not.
    ASSERT_TRUE(testsupport::RefuseRegistryValues(path, {"MRUFile1"}));
    platform::MessageRecorder boxes;
    packager::frmPackager window;
    window.show();
    ASSERT_NO_FATAL_FAILURE(OpenTwoDefinitionsThenClose(window));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text,
              "Parcelon saved 1 of the 2 values of its settings; 1 value could not be saved (refused).");
    platform::RegistryStore after(path);
    // two.pkd, opened last, is the newest recent file and lands in MRUFile0, the value that was
    // saved.
    EXPECT_EQ(after.GetValue(RegistryRoot::CurrentUser, kParcelonKey, "MRUFile0"),
              platform::RegistryValue(testsupport::SandboxPath("two.pkd")));
}

} // namespace
