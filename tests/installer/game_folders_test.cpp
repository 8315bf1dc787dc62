/*
 * Tests ReadGameFolders, which fills a FolderSet of four folders for each of two games from string
 * values in a registry store. The current folder stands in for every value it cannot use, and each
 * failure is warned about in a box. Each fixture test gets a fresh SQLite-backed RegistryStore in
 * the sandbox and a MessageRecorder. Some tests leave the store empty and write a system.reg under
 * the sandbox's wine folder instead; the Windows paths in that file are mapped onto its drive
 * folders. A store that exists but cannot be read gives empty sets and a failure reason, without
 * any warning.
 */
#include "installer/game_folders.h"

#include "message_recorder.h"
#include "platform/registry_store.h"
#include "full_disk_vfs.h"
#include "registry_lock.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

using namespace installer;
using platform::RegistryRoot;

namespace {

// The expected warnings name the first game's values Main, Image and Sound Directory, and the
// second game's values Objects, Images and Sounds Directory.
const char* kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
// Written with another letter case than the installer asks for.
const char* kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";

// "/current" is never made on disk; the fallback is taken as given, so it can be compared
// verbatim.
class GameFoldersTest : public testing::Test {
protected:
    // The key is created under LocalMachine before any value is set. An ASSERT in this void helper
    // returns only from the helper, so a failed write skips the remaining values.
    void SetValues(const char* key, std::initializer_list<std::pair<const char*, platform::RegistryValue>> values)
    {
        ASSERT_TRUE(registry.CreateKey(RegistryRoot::LocalMachine, key));
        for (const auto& [name, value] : values)
            ASSERT_TRUE(registry.SetValue(RegistryRoot::LocalMachine, key, name, value));
    }

    platform::RegistryStore registry{testsupport::SandboxPath("registry.sqlite3")};
    platform::MessageRecorder boxes;
    const std::string current = "/current";
};

} // namespace

TEST_F(GameFoldersTest, GamesWithoutKeysUseTheCurrentFolder)
{
    // Without keys, all four slots of both games hold the current folder and no box is shown.
    const auto folders = ReadGameFolders(registry, current);
    for (const auto& game : {folders.creatures1, folders.creatures2}) {
        for (const auto& folder : game)
            EXPECT_EQ(folder, current);
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(GameFoldersTest, BothGamesFromTheirKeys)
{
    const std::string main = testsupport::MakeSandboxFolder("c1");
    // The main folder exists, so main + "/./" is normalized back to main. The missing image and
    // sound paths are kept as written.
    SetValues(kCreatures1Key, {{"Main Directory", main + "/./"},
                               {"Image Directory", "/missing/images"},
                               {"Sound Directory", "/missing/sounds"}});
    SetValues(kCreatures2Key, {{"Objects Directory", "/c2/objects/"},
                               {"Images Directory", "/c2/images"},
                               {"Sounds Directory", "/c2/sounds"}});
    const auto folders = ReadGameFolders(registry, current);
    EXPECT_TRUE(boxes.Empty());
    // The fourth slot repeats the first.
    EXPECT_EQ(folders.creatures1, (FolderSet{main, "/missing/images", "/missing/sounds", main}));
    // "/c2/objects/" does not exist, so it keeps its trailing slash.
    EXPECT_EQ(folders.creatures2, (FolderSet{"/c2/objects/", "/c2/images", "/c2/sounds", "/c2/objects/"}));
    // ForGame hands back a reference to a member: true selects the second game's set, false the
    // first.
    EXPECT_EQ(&folders.ForGame(true), &folders.creatures2);
    EXPECT_EQ(&folders.ForGame(false), &folders.creatures1);
}

TEST_F(GameFoldersTest, MissingValueIsWarnedAboutAndLeavesTheRestAtTheCurrentFolder)
{
    // Image Directory is absent. Sound Directory is set, yet it also falls back, because reading a
    // game stops at its first missing value; the second game is still read in full.
    SetValues(kCreatures1Key, {{"Main Directory", "/c1"}, {"Sound Directory", "/c1/sounds"}});
    SetValues(kCreatures2Key, {{"Objects Directory", "/c2/objects"},
                               {"Images Directory", "/c2/images"},
                               {"Sounds Directory", "/c2/sounds"}});
    const auto folders = ReadGameFolders(registry, current);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not get the Creatures 1 Image Directory from the registry!");
    EXPECT_EQ(boxes.Last().title, "Deployra");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(folders.creatures1, (FolderSet{"/c1", current, current, current}));
    EXPECT_EQ(folders.creatures2[0], "/c2/objects");
}

TEST_F(GameFoldersTest, EveryValueHasItsOwnWarning)
{
    // A number where a string belongs counts as missing. The first game gets one warning, then the
    // second game gets one for its absent Sound Directory, in that order.
    SetValues(kCreatures1Key, {{"Main Directory", std::uint32_t{5}}});
    SetValues(kCreatures2Key, {{"Objects Directory", "/c2"}, {"Images Directory", "/c2/i"}});
    ReadGameFolders(registry, current);
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Messages()[0].text, "Could not get the Creatures 1 Main Directory from the registry!");
    EXPECT_EQ(boxes.Messages()[1].text, "Could not get the Creatures 2 Sound Directory from the registry!");
}

TEST(GameFoldersNormalizeFolderPath, ExistingFoldersOnly)
{
    // Builds "<sandbox>/../<sandbox's last name>/". For an existing folder this resolves to the
    // sandbox itself, with no trailing slash.
    std::string existing = testsupport::SandboxFolder() + "/../" +
                           testsupport::SandboxFolder().substr(testsupport::SandboxFolder().rfind('/') + 1) + "/";
    NormalizeFolderPath(existing);
    EXPECT_EQ(existing, testsupport::SandboxFolder());
    // A path that does not exist is left untouched, including its ".." and trailing slash.
    std::string missing = "/no/such/../folder/";
    NormalizeFolderPath(missing);
    EXPECT_EQ(missing, "/no/such/../folder/");
}

TEST_F(GameFoldersTest, ProposalsFromTheWinePrefixStayOnTheirDriveOrAreNoFolder)
{
    const std::string prefix = testsupport::MakeSandboxFolder("wine");
    const std::string driveC = std::filesystem::canonical(testsupport::MakeSandboxFolder("wine/drive_c")).string();
    testsupport::MakeSandboxFolder("wine/dosdevices");
    // create_directory_symlink fails if the name already exists. remove clears any entry there and
    // returns false without throwing when there is none.
    std::filesystem::remove(prefix + "/dosdevices/c:");
    // Drive C: of the prefix reaches drive_c only through this dosdevices link.
    std::filesystem::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    // The key's letter case differs from both other spellings, and the store is empty, so these
    // values come from the prefix. ".." above the root of C: stays on C:, D: has no drive, and
    // "Sounds\" has no drive at all.
    testsupport::WriteSandboxFile("wine/system.reg",
                                  "WINE REGISTRY Version 2\n\n"
                                  "[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                                  "\"Objects Directory\"=\"C:\\\\..\\\\..\\\\C2\\\\Objects\\\\\"\n"
                                  "\"Images Directory\"=\"D:\\\\C2\\\\Images\\\\\"\n"
                                  "\"Sounds Directory\"=\"Sounds\\\\\"\n");
    const auto folders = ReadGameFolders(registry, current);
    // The Objects path resolves to drive_c/C2/Objects/ with its trailing slash, and the fourth
    // slot copies it. The other two fall back to current.
    EXPECT_EQ(folders.creatures2, (FolderSet{driveC + "/C2/Objects/", current, current, driveC + "/C2/Objects/"}));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    // Each warning quotes the value as written in the registry, backslashes included.
    EXPECT_EQ(boxes.Messages()[0].text, "The Creatures 2 Images Directory \"D:\\C2\\Images\\\" could not be found; "
                                        "the current folder is proposed instead.");
    EXPECT_EQ(boxes.Messages()[1].text, "The Creatures 2 Sounds Directory \"Sounds\\\" could not be found; "
                                        "the current folder is proposed instead.");
    EXPECT_EQ(boxes.Messages()[0].icon, platform::MessageIcon::Exclamation);
}

// The game reaches its folders without regard to case: the installer proposes
// the folder the game reads, not a new one beside it.
TEST_F(GameFoldersTest, AFolderOfTheWinePrefixIsProposedAsItIsWrittenOnDisk)
{
    const std::string prefix = testsupport::MakeSandboxFolder("wine");
    // The folders on disk are written as "Objects", "Images" and "Sounds", while the values below
    // spell the same path in other cases. No dosdevices link is made here.
    const std::string game = testsupport::MakeSandboxFolder("wine/drive_c/Program Files/Creatures 2");
    for (const char* folder : {"Objects", "Images", "Sounds"})
        testsupport::MakeSandboxFolder("wine/drive_c/Program Files/Creatures 2/" + std::string(folder));
    testsupport::WriteSandboxFile("wine/system.reg",
                                  "WINE REGISTRY Version 2\n\n"
                                  "[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                                  "\"Objects Directory\"=\"C:\\\\Program Files\\\\Creatures 2\\\\OBJECTS\\\\\"\n"
                                  "\"Images Directory\"=\"C:\\\\PROGRAM FILES\\\\creatures 2\\\\images\\\\\"\n"
                                  "\"Sounds Directory\"=\"c:\\\\program files\\\\CREATURES 2\\\\Sounds\\\\\"\n");
    // The result is compared with the canonical path, because the proposed folders come out
    // resolved.
    const std::string folder = std::filesystem::canonical(game).string();
    const auto folders = ReadGameFolders(registry, current);
    EXPECT_EQ(folders.creatures2,
              (FolderSet{folder + "/Objects/", folder + "/Images/", folder + "/Sounds/", folder + "/Objects/"}));
    // Every folder was found, so there is no warning.
    EXPECT_TRUE(boxes.Empty());
}

// A registry that is there but cannot be read gives no folders at all, so that
// nothing lands in the current folder unasked; the caller says why.
TEST_F(GameFoldersTest, AnUnreadableRegistryGivesNoFoldersAndItsReasonWithoutAWarning)
{
    const std::string path = testsupport::SandboxPath("unreadable.sqlite3");
    {
        platform::RegistryStore store(path);
        ASSERT_TRUE(store.CreateKey(RegistryRoot::LocalMachine, kCreatures1Key));
        ASSERT_TRUE(store.SetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Main Directory", std::string("/c1")));
    }
    // The lock leaves the database with a rollback journal, which a full disk reads.
    struct Case {
        const char* label;
        // shared_ptr<void> lets either guard type be returned. The guard keeps the disk full or
        // the file locked until it is released.
        std::function<std::shared_ptr<void>()> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", [] { return std::make_shared<testsupport::FullDisk>(); }, "disk I/O error"},
        {"locked", [&path] { return std::make_shared<testsupport::RegistryLock>(path); }, "database is locked"},
    };
    for (const Case& c : cases) {
        platform::RegistryStoreOptions options;
        // The short busy timeout makes the locked case give up quickly.
        options.readBusyTimeoutMilliseconds = 50;
        platform::RegistryStore unreadable(path, options);
        // Whatever the failing read prints to stderr is captured and then dropped.
        testing::internal::CaptureStderr();
        // Declared outside the inner block, so the result outlives the guard that spoils the
        // store.
        GameFolders folders;
        {
            const auto spoilt = c.spoil();
            folders = ReadGameFolders(unreadable, current);
        }
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(boxes.Empty()) << c.label;
        EXPECT_EQ(folders.creatures1, FolderSet{}) << c.label;
        EXPECT_EQ(folders.creatures2, FolderSet{}) << c.label;
        // The same store error is the reason for both games.
        EXPECT_EQ(folders.FailureFor(false), c.reason) << c.label;
        EXPECT_EQ(folders.FailureFor(true), c.reason) << c.label;
    }
    // With the guards gone, a fresh store reads again. There is no failure, and the missing Image
    // Directory gets its single warning.
    platform::RegistryStore readable(path);
    const auto folders = ReadGameFolders(readable, current);
    EXPECT_FALSE(folders.FailureFor(false).has_value());
    EXPECT_EQ(folders.creatures1, (FolderSet{"/c1", current, current, current})) << "a missing value is warned about";
    EXPECT_EQ(boxes.Messages().size(), 1u);
}
