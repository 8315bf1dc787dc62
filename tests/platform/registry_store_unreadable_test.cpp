/*
 * Checks how a registry store behaves when its file exists but cannot be read, either because a
 * lock is held past the read timeout or because the disk fails. Each read then answers as if the
 * key were missing, remembers SQLite's reason in LastReadFailure, and prints one notice for the
 * store's life. Once the cause is gone, the same store reads again and clears the reason. A store
 * whose first check of the file could not run must repeat that check before it reads or writes.
 */
#include "full_disk_vfs.h"
#include "platform/file_io.h"
#include "platform/registry_store.h"
#include "registry_lock.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

const std::string kKey = "SOFTWARE\\Drovane";

// Builds the settings file and closes it on return, so the lock or the full disk is applied to a
// finished file.
std::string MakeSettings(const std::string& name)
{
    const std::string path = testsupport::SandboxPath(name);
    RegistryStore store(path);
    EXPECT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, kKey));
    EXPECT_TRUE(store.SetValue(RegistryRoot::CurrentUser, kKey, "Kept", std::string("old")));
    return path;
}

// Counts occurrences, including overlapping ones, because the search restarts one character past
// each match.
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Every kind of read answers as for a missing key, and says it could not read.
void ExpectEveryReadFails(RegistryStore& store, const std::string& reason)
{
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, kKey));
    EXPECT_EQ(store.LastReadFailure(), reason);
    EXPECT_FALSE(store.GetValue(RegistryRoot::CurrentUser, kKey, "Kept").has_value());
    EXPECT_EQ(store.LastReadFailure(), reason);
    EXPECT_TRUE(store.SubKeyNames(RegistryRoot::CurrentUser, "SOFTWARE").empty());
    EXPECT_EQ(store.LastReadFailure(), reason);
    EXPECT_TRUE(store.Values(RegistryRoot::CurrentUser, kKey).empty());
    EXPECT_EQ(store.LastReadFailure(), reason);
    // Writing needs a read first to see whether the key exists; when that read fails, CreateKey
    // fails too instead of writing.
    EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, kKey + "\\New")) << "nothing is written blind";
    // A root is there without a read, so no earlier read's failure is its answer.
    EXPECT_TRUE(store.KeyExists(RegistryRoot::CurrentUser, ""));
    EXPECT_FALSE(store.LastReadFailure().has_value());
}

void ExpectReadsAgain(RegistryStore& store)
{
    EXPECT_EQ(store.GetValue(RegistryRoot::CurrentUser, kKey, "Kept"), RegistryValue(std::string("old")));
    EXPECT_FALSE(store.LastReadFailure().has_value());
    EXPECT_FALSE(store.GetValue(RegistryRoot::CurrentUser, kKey, "Missing").has_value());
    EXPECT_FALSE(store.LastReadFailure().has_value()) << "a missing value is no failure";
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "SOFTWARE\\Missing"));
    EXPECT_FALSE(store.LastReadFailure().has_value());
}

TEST(RegistryStoreUnreadable, ALockHeldTooLongIsAFailureToReadSaidOnceAndTheStoreReadsOnceItGoes)
{
    const std::string path = MakeSettings("locked.sqlite3");
    testsupport::RegistryLock lock(path);
    ASSERT_TRUE(lock.Held());
    platform::RegistryStoreOptions options;
    // Reads wait 100 milliseconds for the lock; this timeout is separate from
    // busyTimeoutMilliseconds, which is used for writes.
    options.readBusyTimeoutMilliseconds = 100;
    RegistryStore store(path, options);

    testing::internal::CaptureStderr();
    ExpectEveryReadFails(store, "database is locked");
    // The second round must add no message; the exact match below allows exactly one line.
    ExpectEveryReadFails(store, "database is locked");
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "The registry database '" + path +
                            "' could not be read (database is locked): what could not be read is taken for "
                            "missing.\n");

    lock.Release();
    ExpectReadsAgain(store);
    // Writing works again too, once the lock is gone.
    EXPECT_TRUE(store.SetValue(RegistryRoot::CurrentUser, kKey, "Kept", std::string("old")));
}

TEST(RegistryStoreUnreadable, AfterALockHasKeptOneReadOutTheNextOnesDoNotWaitForIt)
{
    const std::string path = MakeSettings("locked.sqlite3");
    testsupport::RegistryLock lock(path);
    ASSERT_TRUE(lock.Held());
    platform::RegistryStoreOptions options;
    options.readBusyTimeoutMilliseconds = 1000;
    RegistryStore store(path, options);

    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    // Twenty reads of different values, each of which could wait the full second.
    for (int read = 0; read < 20; ++read)
        store.GetValue(RegistryRoot::CurrentUser, kKey, "Value" + std::to_string(read));
    const auto waited = std::chrono::steady_clock::now() - start;
    testing::internal::GetCapturedStderr();
    // Twenty waits would take twenty seconds; one wait takes one.
    EXPECT_LT(waited, std::chrono::seconds(8));
    // Even the reads that did not wait still report the lock as their reason.
    EXPECT_EQ(store.LastReadFailure(), "database is locked");
}

TEST(RegistryStoreUnreadable, AFullDiskIsAFailureToReadAndTheDatabaseIsLeftWhole)
{
    const std::string path = MakeSettings("full.sqlite3");
    const std::string before = testsupport::ReadFileOrMissing(path);
    testing::internal::CaptureStderr();
    {
        // While this object lives, the store's file I/O fails with a disk I/O error; it is gone
        // before the file is compared below.
        testsupport::FullDisk full;
        RegistryStore store(path);
        ExpectEveryReadFails(store, "disk I/O error");
        // The write must also fail without touching the file.
        EXPECT_FALSE(store.SetValue(RegistryRoot::CurrentUser, kKey, "Kept", std::string("new")));
    }
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(messages, "could not be read (disk I/O error)"), 1u) << messages;
    // The file must read back the same as before the failed I/O.
    EXPECT_EQ(testsupport::ReadFileOrMissing(path), before);

    RegistryStore store(path);
    ExpectReadsAgain(store);
}

TEST(RegistryStoreUnreadable, AStoreThatFailedItsFirstCheckChecksAgainBeforeItReadsOrWrites)
{
    // Another program's database, which the check refuses once it can be read.
    const std::string path = MakeSettings("foreign.sqlite3");
    std::string bytes = testsupport::ReadFileOrMissing(path);
    ASSERT_GE(bytes.size(), 100u);
    bytes[68] = 0, bytes[69] = 0, bytes[70] = 0, bytes[71] = 1;
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));

    testsupport::RegistryLock lock(path);
    ASSERT_TRUE(lock.Held());
    platform::RegistryStoreOptions options;
    // Short read and write timeouts make the first check fail quickly on the held lock.
    options.readBusyTimeoutMilliseconds = 50;
    options.busyTimeoutMilliseconds = 50;
    RegistryStore store(path, options);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, kKey));
    lock.Release();
    // Taken after the lock is released, so it is compared with the file as the lock left it.
    const std::string journalled = testsupport::ReadFileOrMissing(path);

    // The store checks the header again, now that it can read it, finds another application id and
    // refuses the file.
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, kKey));
    EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, "Other"));
    EXPECT_FALSE(store.SetValue(RegistryRoot::CurrentUser, kKey, "Kept", std::string("new")));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("not a registry database"), std::string::npos) << messages;
    EXPECT_EQ(testsupport::ReadFileOrMissing(path), journalled) << "nothing is written into it";
}

} // namespace
