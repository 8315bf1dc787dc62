/*
 * Checks the SQLite-backed registry store through its public calls: keys under each root, typed
 * values, creation-order enumeration, recursive deletion, and sharing one file across stores and
 * processes. Key and value names are matched without regard to case but keep the spelling they
 * were created with. Each failure is expected to be reported on stderr once, with SQLite's reason;
 * a missing key is not a failure. The tests also cover read-only, locked, damaged and foreign
 * files, which must stay byte for byte as they were. Most tests use a fresh file in the sandbox;
 * the fixture's store opens it lazily, since reads alone never create it.
 */
#include "platform/file_io.h"
#include "platform/registry_store.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

// Lists value names in the order Values returns them, which the enumeration test shows is creation
// order.
std::vector<std::string> ValueNames(RegistryStore& store, RegistryRoot root, const std::string& key)
{
    std::vector<std::string> names;
    for (const auto& value : store.Values(root, key))
        names.push_back(value.name);
    return names;
}

// path_ is declared before store_, so it is initialised first and is ready when the store is built
// from it.
class RegistryStoreTest : public testing::Test {
protected:
    std::string path_ = testsupport::SandboxPath("registry.sqlite3");
    RegistryStore store_{path_};
};

TEST_F(RegistryStoreTest, KeyNamesCompareWithoutCaseAndKeepTheirCase)
{
    ASSERT_TRUE(store_.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane\\Zephyd"));
    struct Case {
        const char* path;
        bool exists;
    };
    // "SOFTWARE\\Drovan" is a prefix of a real name but not a whole component, so it must not
    // match; an empty path names the root itself, which always exists.
    const Case cases[] = {
        {"SOFTWARE\\Drovane\\Zephyd", true},
        {"software\\DROVANE\\zephyd", true},
        {"Software\\Drovane", true},
        {"SOFTWARE\\Drovane\\Zephyd\\1.x", false},
        {"SOFTWARE\\Drovan", false},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store_.KeyExists(RegistryRoot::CurrentUser, c.path), c.exists) << c.path;

    // Each root is separate: the same path under LocalMachine was never created.
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Drovane"));
    // Creating a key that exists under another spelling succeeds, adds no second key and keeps the
    // first spelling, "Zephyd".
    EXPECT_TRUE(store_.CreateKey(RegistryRoot::CurrentUser, "software\\drovane\\ZEPHYD"));
    EXPECT_EQ(store_.SubKeyNames(RegistryRoot::CurrentUser, "software\\drovane"),
              std::vector<std::string>{"Zephyd"});
}

TEST_F(RegistryStoreTest, ValuesKeepTheirKindAndTheirNameCase)
{
    const std::string key = "SOFTWARE\\Drovane\\Frambly\\1.x";
    ASSERT_TRUE(store_.CreateKey(RegistryRoot::CurrentUser, key));
    const std::string longPath(4000, 'p');
    struct Case {
        std::string name;
        RegistryValue value;
    };
    // The cases cover the unnamed default value, an empty string, a 4000-character string, uint32
    // extremes and a name full of SQL syntax that must be stored as plain text.
    const std::vector<Case> cases = {
        {"", std::string("the default value")},
        {"MRUFile0", std::string("/home/author/My Objects/ball.cob")},
        {"Empty", std::string()},
        {"Long", longPath},
        {"Bytes", std::string("caf\xc3\xa9\tend\x01", 10)},
        {"Zero", std::uint32_t{0}},
        {"Largest", std::uint32_t{0xffffffffu}},
        {"x'); DROP TABLE keys; --", std::string("names are never SQL")},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(store_.SetValue(RegistryRoot::CurrentUser, key, c.name, c.value)) << c.name;
    for (const Case& c : cases)
        EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, key, c.name), c.value) << c.name;

    EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, key, "mrufile0"), cases[1].value);
    // Writing under another spelling replaces both the value and its kind, string to uint32, while
    // the stored name keeps its first spelling and its place, index 1.
    ASSERT_TRUE(store_.SetValue(RegistryRoot::CurrentUser, key, "MRUFILE0", std::uint32_t{7}));
    EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, key, "MRUFile0"), RegistryValue(std::uint32_t{7}));
    EXPECT_EQ(ValueNames(store_, RegistryRoot::CurrentUser, key)[1], "MRUFile0");
    EXPECT_FALSE(store_.GetValue(RegistryRoot::CurrentUser, key, "Missing").has_value());
    EXPECT_FALSE(store_.GetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Missing", "").has_value());
}

TEST_F(RegistryStoreTest, WritesToMissingKeysAndDeletesOfMissingThingsFail)
{
    // Everything below fails quietly; the final check on stderr proves that none of these answers
    // prints a message.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store_.SetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Missing", "a", std::string("x")));
    EXPECT_FALSE(store_.DeleteValue(RegistryRoot::CurrentUser, "SOFTWARE\\Missing", "a"));
    EXPECT_FALSE(store_.DeleteKey(RegistryRoot::CurrentUser, "SOFTWARE\\Missing"));
    ASSERT_TRUE(store_.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE"));
    EXPECT_FALSE(store_.DeleteValue(RegistryRoot::CurrentUser, "SOFTWARE", "a"));
    // The root of a hive cannot be deleted, even though it always exists.
    EXPECT_FALSE(store_.DeleteKey(RegistryRoot::CurrentUser, ""));
    ASSERT_TRUE(store_.SetValue(RegistryRoot::CurrentUser, "SOFTWARE", "A", std::string("x")));
    // Deletion matches the value name "A" without regard to case.
    EXPECT_TRUE(store_.DeleteValue(RegistryRoot::CurrentUser, "SOFTWARE", "a"));
    EXPECT_TRUE(store_.Values(RegistryRoot::CurrentUser, "SOFTWARE").empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing key is an answer, not a failure";
}

TEST_F(RegistryStoreTest, EnumeratesSubkeysAndValuesInCreationOrder)
{
    const std::string shell = "Zephyd.COB\\Shell";
    for (const char* verb : {"open", "Edit", "print"})
        ASSERT_TRUE(store_.CreateKey(RegistryRoot::ClassesRoot, shell + "\\" + verb));
    EXPECT_EQ(store_.SubKeyNames(RegistryRoot::ClassesRoot, shell),
              (std::vector<std::string>{"open", "Edit", "print"}));
    // Deleting a key and creating a new one appends the new name at the end instead of reusing the
    // freed slot, giving open, print, Add.
    ASSERT_TRUE(store_.DeleteKey(RegistryRoot::ClassesRoot, shell + "\\EDIT"));
    ASSERT_TRUE(store_.CreateKey(RegistryRoot::ClassesRoot, shell + "\\Add"));
    EXPECT_EQ(store_.SubKeyNames(RegistryRoot::ClassesRoot, shell),
              (std::vector<std::string>{"open", "print", "Add"}));

    // Values also come back in creation order, not sorted: z, a, m.
    for (const char* name : {"z", "a", "m"})
        ASSERT_TRUE(store_.SetValue(RegistryRoot::ClassesRoot, shell, name, std::string(name)));
    EXPECT_EQ(ValueNames(store_, RegistryRoot::ClassesRoot, shell), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_TRUE(store_.SubKeyNames(RegistryRoot::ClassesRoot, "Missing").empty());
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesEverythingBelowItAndNothingElse)
{
    const auto root = RegistryRoot::ClassesRoot;
    // "Zephyd.COBX" starts with the same characters as the deleted key but is a sibling, so
    // deletion must match whole path components.
    for (const char* key : {"Zephyd.COB\\DefaultIcon", "Zephyd.COB\\Shell\\open\\Command", "Zephyd.COBX"})
        ASSERT_TRUE(store_.CreateKey(root, key));
    ASSERT_TRUE(store_.SetValue(root, "Zephyd.COB\\Shell\\open\\Command", "", std::string("cmd")));
    ASSERT_TRUE(store_.SetValue(root, "Zephyd.COBX", "", std::string("kept")));

    // Deleting the key matches it without regard to case and removes every key and value below it.
    ASSERT_TRUE(store_.DeleteKey(root, "zephyd.cob"));
    EXPECT_FALSE(store_.KeyExists(root, "Zephyd.COB"));
    EXPECT_FALSE(store_.KeyExists(root, "Zephyd.COB\\Shell\\open\\Command"));
    EXPECT_EQ(store_.SubKeyNames(root, ""), std::vector<std::string>{"Zephyd.COBX"});
    EXPECT_EQ(store_.GetValue(root, "Zephyd.COBX", ""), RegistryValue(std::string("kept")));

    // A key made again under the old name starts empty.
    ASSERT_TRUE(store_.CreateKey(root, "Zephyd.COB\\Shell\\open\\Command"));
    EXPECT_FALSE(store_.GetValue(root, "Zephyd.COB\\Shell\\open\\Command", "").has_value());
}

TEST_F(RegistryStoreTest, AMissingDatabaseReadsAsEmptyAndReadingCreatesNothing)
{
    // A fresh fixture has no file yet, so every read answers empty; the access check then proves
    // that reading did not create the file.
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::CurrentUser, "SOFTWARE"));
    EXPECT_FALSE(store_.GetValue(RegistryRoot::CurrentUser, "SOFTWARE", "").has_value());
    EXPECT_TRUE(store_.SubKeyNames(RegistryRoot::CurrentUser, "").empty());
    EXPECT_TRUE(store_.Values(RegistryRoot::CurrentUser, "").empty());
    EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(RegistryStoreTest, WhatOneStoreWritesAnotherReads)
{
    ASSERT_TRUE(store_.CreateKey(RegistryRoot::LocalMachine, "SOFTWARE\\Game"));
    ASSERT_TRUE(store_.SetValue(RegistryRoot::LocalMachine, "SOFTWARE\\Game", "Main Directory",
                                std::string("/games/c2/")));
    // A second store on the same path sees the first store's committed writes, and finds them
    // under other spellings of the names.
    RegistryStore other(path_);
    EXPECT_EQ(other.GetValue(RegistryRoot::LocalMachine, "software\\game", "main directory"),
              RegistryValue(std::string("/games/c2/")));
}

TEST(RegistryStoreDefault, UsesTheEnvironmentAndCreatesItsFolderForTheUserOnly)
{
    // The first expectation holds only while DROVANE_REGISTRY names the sandbox file; once it is
    // unset, the default falls to a Drovane folder under the sandbox's config folder.
    EXPECT_EQ(RegistryStore::DefaultDatabasePath(), testsupport::SandboxPath("registry.sqlite3"));
    ::unsetenv("DROVANE_REGISTRY");
    const std::string expected = testsupport::SandboxPath("config/Drovane/registry.sqlite3");
    ASSERT_EQ(RegistryStore::DefaultDatabasePath(), expected);

    RegistryStore& store = RegistryStore::Default();
    EXPECT_EQ(store.DatabasePath(), expected);
    // The first write creates the folder, which must be readable and writable by its owner only:
    // mode 0700.
    ASSERT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE"));
    struct stat info {};
    ASSERT_EQ(::stat(testsupport::SandboxPath("config/Drovane").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Each child writes its own 500 values into one key while the other does the same.
TEST(RegistryStoreProcesses, TwoProcessesWritingAtOnceLoseNothing)
{
    const std::string path = testsupport::SandboxPath("shared.sqlite3");
    const std::string key = "SOFTWARE\\Drovane\\Shared";
    constexpr int kWritesEach = 500;
    // The pipe is a start gate. Each child blocks reading it until every write end is closed, so
    // both begin writing at about the same time.
    int startGate[2];
    ASSERT_EQ(::pipe(startGate), 0);

    std::vector<pid_t> children;
    for (const char* prefix : {"First", "Second"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(startGate[1]);
            char go;
            (void)::read(startGate[0], &go, 1); // returns when the parent closes its end
            RegistryStore store(path);
            bool ok = store.CreateKey(RegistryRoot::CurrentUser, key);
            // Stops at the first failed write, and the exit code then tells the parent that this
            // writer lost something.
            for (int i = 0; i < kWritesEach && ok; ++i)
                ok = store.SetValue(RegistryRoot::CurrentUser, key, prefix + std::to_string(i),
                                    static_cast<std::uint32_t>(i));
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(startGate[0]);
    ::close(startGate[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }

    RegistryStore store(path);
    const auto values = store.Values(RegistryRoot::CurrentUser, key);
    std::set<std::string> names;
    for (const auto& value : values)
        names.insert(value.name);
    // 2 × 500 = 1000 values, all with distinct names: no write from either process was lost or
    // overwrote another.
    EXPECT_EQ(values.size(), 2u * kWritesEach);
    EXPECT_EQ(names.size(), 2u * kWritesEach);
    EXPECT_EQ(store.GetValue(RegistryRoot::CurrentUser, key, "Second499"), RegistryValue(std::uint32_t{499}));
}

// Counts occurrences, including overlapping ones, because the search resumes one character after
// each match: "aa" is found twice in "aaa".
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The store closes when this returns, so the file is complete before the caller changes its
// permissions or bytes.
void CreateSettings(const std::string& path)
{
    RegistryStore store(path);
    ASSERT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane"));
    ASSERT_TRUE(store.SetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept", std::string("old")));
}

TEST(RegistryStoreReadOnly, ReadsSaysSoOnceAndReportsEachFailedWriteOnce)
{
    const std::string path = testsupport::SandboxPath("protected.sqlite3");
    CreateSettings(path);
    std::string before;
    ASSERT_TRUE(platform::ReadWholeFile(path, before));
    ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
    // Permissions do not stop root, so there the store is opened for reading only instead.
    platform::RegistryStoreOptions options;
    // Root ignores file permissions, so the read-only option stands in there for what mode 0400
    // does for other users.
    options.readOnly = ::geteuid() == 0;

    testing::internal::CaptureStderr();
    {
        RegistryStore store(path, options);
        EXPECT_EQ(store.GetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept"),
                  RegistryValue(std::string("old")));
        // Three failed writes of the same value must give a single message.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(store.SetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept", std::string("new")));
        EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane\\Zephyd"));
        // CreateKey on a key that already exists answers true without writing, so it succeeds even
        // here.
        EXPECT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane")) << "it is there to be read";
        EXPECT_FALSE(store.DeleteKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane"));
        EXPECT_EQ(store.GetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept"),
                  RegistryValue(std::string("old")));
    }
    const std::string messages = testing::internal::GetCapturedStderr();
    ::chmod(path.c_str(), 0600);

    // Expects one notice that the file can only be read, then one line for each distinct failed
    // write: the value, the new key and the deletion make four lines in all.
    EXPECT_EQ(CountOf(messages, "can only be read"), 1u) << messages;
    EXPECT_EQ(CountOf(messages, "value \"Kept\" of HKEY_CURRENT_USER\\SOFTWARE\\Drovane: "), 1u) << messages;
    EXPECT_EQ(CountOf(messages, "key HKEY_CURRENT_USER\\SOFTWARE\\Drovane\\Zephyd: "), 1u) << messages;
    EXPECT_EQ(CountOf(messages, "deletion of key HKEY_CURRENT_USER\\SOFTWARE\\Drovane: "), 1u) << messages;
    // Each of the three failure lines carries SQLite's reason, whose text contains "readonly".
    EXPECT_EQ(CountOf(messages, "readonly"), 3u) << "each failure gives SQLite's reason: " << messages;
    EXPECT_EQ(CountOf(messages, "\n"), 4u) << messages;
    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(path, after));
    // Compares the bytes from before the chmod with the file after the store closed: no failed
    // write may change it.
    EXPECT_EQ(after, before);
}

TEST(RegistryStoreReadOnly, AMissingDatabaseThatMayNotBeCreatedIsReportedOnWrite)
{
    const std::string path = testsupport::SandboxPath("never.sqlite3");
    platform::RegistryStoreOptions options;
    options.readOnly = true;
    testing::internal::CaptureStderr();
    {
        RegistryStore store(path, options);
        EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "SOFTWARE"));
        // The same failed CreateKey twice gives one message, and a store that may not write must
        // not create the missing file.
        EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE"));
        EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE"));
    }
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(messages, "can only be read"), 1u) << messages;
    EXPECT_EQ(CountOf(messages, "key HKEY_CURRENT_USER\\SOFTWARE: "), 1u) << messages;
    EXPECT_EQ(::access(path.c_str(), F_OK), -1);
}

TEST(RegistryStoreLocked, AWriteBlockedPastTheBusyTimeOutIsReportedAndTheNextOneSucceeds)
{
    const std::string path = testsupport::SandboxPath("locked.sqlite3");
    CreateSettings(path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock and keeps it until COMMIT: other connections can
    // still read, but their writes wait.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    platform::RegistryStoreOptions options;
    // Writes give up after 50 milliseconds of waiting instead of hanging the test.
    options.busyTimeoutMilliseconds = 50;
    RegistryStore store(path, options);
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.GetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept"),
              RegistryValue(std::string("old")))
        << "readers go on while another program writes";
    EXPECT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane"))
        << "a program opening its existing key at start does not wait for the writer";
    EXPECT_FALSE(store.SetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept", std::string("new")));
    // The second failure of the same write adds no line to stderr, as the exact match below shows.
    EXPECT_FALSE(store.SetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept", std::string("new")));
    EXPECT_EQ(store.LastWriteFailure(), "database is locked");
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "The registry did not save value \"Kept\" of HKEY_CURRENT_USER\\SOFTWARE\\Drovane: "
                        "database is locked\n");

    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    // Once the holder commits, the next write succeeds and the remembered failure is cleared.
    EXPECT_TRUE(store.SetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept", std::string("new")));
    EXPECT_EQ(store.LastWriteFailure(), std::nullopt);
    EXPECT_EQ(store.GetValue(RegistryRoot::CurrentUser, "SOFTWARE\\Drovane", "Kept"),
              RegistryValue(std::string("new")));
}

struct DamagedCase {
    const char* label;
    std::string bytes;
};

// gtest prints a parameter with this, so test output shows the label instead of raw bytes.
void PrintTo(const DamagedCase& damaged, std::ostream* out)
{
    *out << damaged.label;
}

class RegistryStoreDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(RegistryStoreDamaged, ReadsAsEmptySaysSoOnStderrAndTakesNoWrites)
{
    const std::string path = testsupport::SandboxPath("damaged.sqlite3");
    ASSERT_TRUE(platform::WriteFileAtomically(path, GetParam().bytes));

    testing::internal::CaptureStderr();
    {
        RegistryStore store(path);
        EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "SOFTWARE"));
        EXPECT_TRUE(store.SubKeyNames(RegistryRoot::CurrentUser, "").empty());
        EXPECT_FALSE(store.GetValue(RegistryRoot::CurrentUser, "SOFTWARE", "").has_value());
        EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE"));
        EXPECT_FALSE(store.SetValue(RegistryRoot::CurrentUser, "", "a", std::string("b")));
        EXPECT_FALSE(store.DeleteKey(RegistryRoot::CurrentUser, "SOFTWARE"));
    }
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(path), std::string::npos) << messages;
    EXPECT_NE(messages.find("cannot be used"), std::string::npos) << messages;
    // The first newline must be the last character: exactly one message line for the whole store's
    // life, however many calls failed.
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << "one message, once: " << messages;

    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(path, after));
    // The damaged file must be left exactly as it was written.
    EXPECT_EQ(after, GetParam().bytes);
}

std::string GarbageBytes(std::size_t size)
{
    // A linear congruential generator with a fixed seed gives the same bytes on every run, so
    // failures reproduce.
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // The cast keeps 8 bits of the shifted state, bits 16 to 23.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string DatabaseHeaderThenGarbage()
{
    // SQLite's 16-byte magic header, then garbage to fill one 4096-byte page, so the file looks
    // like a database until its contents are read.
    return std::string("SQLite format 3\0", 16) + GarbageBytes(4096 - 16);
}

// The lambda names each instantiation after its label, so the test names read
// Files/RegistryStoreDamaged.../Garbage and so on.
INSTANTIATE_TEST_SUITE_P(Files, RegistryStoreDamaged,
                         testing::Values(DamagedCase{"Garbage", GarbageBytes(8192)},
                                         DamagedCase{"Text", "not a database at all\n"},
                                         DamagedCase{"HeaderThenGarbage", DatabaseHeaderThenGarbage()}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RegistryStoreForeign, AnotherProgramsDatabaseIsNotTakenForTheRegistry)
{
    const std::string path = testsupport::SandboxPath("foreign.sqlite3");
    {
        RegistryStore store(path);
        ASSERT_TRUE(store.CreateKey(RegistryRoot::CurrentUser, "SOFTWARE"));
    }
    // With another application id in its header the file is any other program's database.
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    ASSERT_GE(bytes.size(), 100u);
    // Bytes 68 to 71 hold SQLite's big-endian application id; setting it to 1 makes the store
    // refuse the file as foreign.
    bytes[68] = 0, bytes[69] = 0, bytes[70] = 0, bytes[71] = 1;
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));

    testing::internal::CaptureStderr();
    RegistryStore store(path);
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "SOFTWARE"));
    // A foreign database reads as empty and takes no writes, so its owner's data stays untouched.
    EXPECT_FALSE(store.CreateKey(RegistryRoot::CurrentUser, "Other"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a registry database"), std::string::npos);
}

} // namespace
