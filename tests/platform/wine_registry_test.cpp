/*
 * Checks how Wine registries are read at three levels. ParseWineRegistryKey reads the text of a
 * prefix's .reg files, and ParseExportedRegistryKey reads the UTF-16 files that reg export writes.
 * RegistryStore is expected to serve the games' keys from a Wine prefix in the sandbox, turning
 * drive paths into local folders through WinePathToLocal. The WineRegistryPrefix fixture builds
 * drive_c and the dosdevices links before each test, and tests write system.reg or user.reg as
 * they need. WineRegistryServer also puts a wine script on PATH and runs a StandInWineServer, and
 * expects the store to ask that script for exports instead of reading the files, failing with a
 * reason when the script cannot answer.
 */
#include "platform/registry_store.h"
#include "platform/wine_registry.h"
#include "exported_registry_file.h"
#include "stand_in_wine_server.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <tuple>

namespace {

using platform::NamedRegistryValue;
using testsupport::ExportedRegistryFile;
using platform::RegistryRoot;
using platform::RegistryValue;

// Key paths the store is asked for, with single backslashes as a Windows program passes them,
// while the .reg texts below double every backslash.
const char* const kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const char* const kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";

// A system.reg text with CRLF line ends: a header, a comment, an #arch line, one key whose hex
// value runs over two lines, and the key under test, whose #time line and str(7) value are absent
// from Expected(), so the parser has to pass over both.
const char* const kSample =
    "WINE REGISTRY Version 2\r\n"
    ";; All keys relative to \\\\Machine\r\n"
    "\r\n"
    "#arch=win32\r\n"
    "\r\n"
    "[Software\\\\Other] 1600000000\r\n"
    "\"Blob\"=hex:00,01,02,\\\r\n"
    "  03,04\r\n"
    "\r\n"
    "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1600000000\r\n"
    "#time=1d6a0e0c0e0c0e0\r\n"
    "@=\"default\"\r\n"
    "\"Main Directory\"=\"C:\\\\Creatures\\\\\"\r\n"
    "\"Quoted \\\"name\\\"\"=\"say \\\"hi\\\"\"\r\n"
    "\"Expand\"=str(2):\"%SystemRoot%\\\\x\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"List\"=str(7):\"a\\0b\\0\"\r\n"
    "\"Accent\"=\"caf\\x00e9\"\r\n";

// Values the first game's key in kSample must yield, in file order: @ becomes the empty name,
// str(2) reads as a plain string, dword:0000002a reads as 42, and the escape \x00e9 becomes the
// UTF-8 bytes C3 A9 of U+00E9.
std::vector<NamedRegistryValue> Expected()
{
    return {{"", std::string("default")},
            {"Main Directory", std::string("C:\\Creatures\\")},
            {"Quoted \"name\"", std::string("say \"hi\"")},
            {"Expand", std::string("%SystemRoot%\\x")},
            {"Count", std::uint32_t{42}},
            {"Accent", std::string("caf\xc3\xa9")}};
}

// Compares name and value pair by pair, so order matters; the size check is fatal, so the loop
// never indexes past the shorter vector.
void ExpectValues(const std::vector<NamedRegistryValue>& actual, const std::vector<NamedRegistryValue>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << i;
        // Streams the name rather than the index, so a failing value says which entry differs.
        EXPECT_EQ(actual[i].value, expected[i].value) << actual[i].name;
    }
}

TEST(WineRegistryFile, ReadsStringsDwordsAndEscapesOfOneKeyWithoutRegardToCase)
{
    // The key is asked for in mixed case while the file spells it with capitals, so a match has to
    // ignore case.
    const auto values = platform::ParseWineRegistryKey(kSample, "software\\MILLENNIUM interactive\\creatures\\1.0");
    ASSERT_TRUE(values);
    ExpectValues(*values, Expected());

    const auto other = platform::ParseWineRegistryKey(kSample, "Software\\Other");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->empty()); // the continued hex value is skipped, not taken for damage
    // A key that is absent gives an empty optional, unlike a present key with no values.
    EXPECT_FALSE(platform::ParseWineRegistryKey(kSample, "Software\\Missing"));
}

TEST(WineRegistryFile, DamagedFileReadsAsNoKey)
{
    const std::string key = "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n";
    const std::string header = "WINE REGISTRY Version 2\n";
    // Each text breaks one rule: it is empty, has the wrong header, a key line without ']', an
    // unclosed quote, text after a value, a non-hex dword, nine hex digits that overflow 32 bits,
    // a name without '=' or a line of no known form; the last case shows that damage in a later
    // key still spoils the key asked for.
    const std::string cases[] = {
        "",
        "REGEDIT4\n" + key + "\"A\"=\"b\"\n",
        header + "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0 1\n",
        header + key + "\"A\"=\"unterminated\n",
        header + key + "\"A\"=\"b\" trailing\n",
        header + key + "\"A\"=dword:xyz\n",
        header + key + "\"A\"=dword:123456789\n",
        header + key + "\"A\"\n",
        header + key + "garbage line\n",
        header + key + "\"A\"=\"b\"\n[Software\\\\Later] 1\n\"B\"=something\n",
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(platform::ParseWineRegistryKey(bytes, kCreatures1Key)) << bytes;
}


// What reg export writes, as UTF-16: key names are full paths from the hive with single
// backslashes, the hex value runs over two lines, and the Accent string holds a character beyond
// U+FFFF, which UTF-16 stores as a surrogate pair.
const char16_t* const kExported =
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software]\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Millennium Interactive\\Creatures\\1.0]\r\n"
    u"@=\"default\"\r\n"
    u"\"Privileges\"=\"fomple\"\r\n"
    u"\"Quoted \\\"name\\\"\"=\"C:\\\\x\\\\ say \\\"hi\\\"\"\r\n"
    u"\"Count\"=dword:0000002a\r\n"
    u"\"Blob\"=hex:00,01,02,\\\r\n"
    u"  03,04\r\n"
    u"\"Accent\"=\"caf\u00e9 \U0001F600\"\r\n"
    u"\r\n"
    u"[HKEY_CURRENT_USER\\Software\\Millennium Interactive\\Creatures\\1.0\\Deeper]\r\n"
    u"\"Privileges\"=\"other\"\r\n";

TEST(WineRegistryExport, ReadsOneKeyOfWhatRegExportWrites)
{
    // Turns the UTF-16 text into the bytes of a file, which is what the parser takes.
    const std::string bytes = ExportedRegistryFile(kExported);
    const auto values = platform::ParseExportedRegistryKey(
        bytes, "hkey_current_user\\SOFTWARE\\millennium interactive\\Creatures\\1.0");
    ASSERT_TRUE(values);
    // The hex Blob is absent and the value of the subkey Deeper does not leak in; é and U+1F600
    // come out as UTF-8, the latter as F0 9F 98 80 built from its surrogate pair.
    ExpectValues(*values, {{"", std::string("default")},
                           {"Privileges", std::string("fomple")},
                           {"Quoted \"name\"", std::string("C:\\x\\ say \"hi\"")},
                           {"Count", std::uint32_t{42}},
                           {"Accent", std::string("caf\xc3\xa9 \xf0\x9f\x98\x80")}});
    // The parent key exists with no values of its own, and that still counts as found.
    EXPECT_TRUE(platform::ParseExportedRegistryKey(bytes, "HKEY_CURRENT_USER\\Software"));
    EXPECT_FALSE(platform::ParseExportedRegistryKey(bytes, "HKEY_CURRENT_USER\\Software\\Missing"));
}

TEST(WineRegistryExport, AnythingElseReadsAsNoKey)
{
    const std::string key = "HKEY_CURRENT_USER\\Software";
    const std::string whole = ExportedRegistryFile(kExported);
    // Every case must read as no key: the REGEDIT4 header, the key line without ']' and the
    // unclosed quote fail as they do in system.reg.
    const std::string cases[] = {
        whole.substr(2),                   // no byte order mark
        whole.substr(0, whole.size() - 1), // half a character at the end
        ExportedRegistryFile(u"REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n"),
        ExportedRegistryFile(u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\r\n"),
        ExportedRegistryFile(u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software]\r\n"
                             u"\"A\"=\"b\r\n"),
        "",
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(platform::ParseExportedRegistryKey(bytes, key)) << bytes.size() << " bytes";
}

// Builds a prefix in the sandbox with drive_c/Creatures and a dosdevices link c: pointing to
// ../drive_c; prefix_ is declared before store_, so it is set before the store is made.
class WineRegistryPrefix : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(prefix_ + "/drive_c/Creatures");
        std::filesystem::create_directories(prefix_ + "/dosdevices");
        // The link target is relative to dosdevices, so it resolves to the prefix's own drive_c.
        std::filesystem::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    }

    void WriteSystemReg(const std::string& keys)
    {
        // Writes prefix_/system.reg, since prefix_ is the sandbox path named wine; adding the
        // header and a blank line lets callers pass only key sections.
        testsupport::WriteSandboxFile("wine/system.reg", "WINE REGISTRY Version 2\n\n" + keys);
    }

    // The canonical form resolves any symlink in the sandbox path, so the expected paths match
    // what the store gives after following the c: link.
    std::string DriveC() const { return std::filesystem::canonical(prefix_ + "/drive_c").string(); }

    std::string prefix_ = testsupport::SandboxPath("wine");
    // Store kept in an SQLite file in the sandbox; it starts empty, so the prefix is its only
    // source until a test writes to it.
    platform::RegistryStore store_{testsupport::SandboxPath("registry.sqlite3")};
};

TEST_F(WineRegistryPrefix, GameKeysAreReadFromThePrefixWithDrivePathsMadeLocal)
{
    // The first game's key holds two C: paths in different case, a bare drive, an unmapped drive
    // and plain text, and a second key follows that must not be imported.
    WriteSystemReg("[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                   "\"Main Directory\"=\"C:\\\\Creatures\\\\\"\n"
                   "\"Image Directory\"=\"c:\\\\Creatures\\\\Images\"\n"
                   "\"Root\"=\"C:\"\n"
                   "\"Other Drive\"=\"Q:\\\\Nowhere\\\\\"\n"
                   "\"Plain\"=\"not a path\"\n"
                   "[Software\\\\Other] 1\n\"Main Directory\"=\"C:\\\\x\"\n");
    const std::string lowerCaseKey = "software\\millennium interactive\\creatures\\1.0";
    EXPECT_TRUE(store_.KeyExists(RegistryRoot::LocalMachine, lowerCaseKey));
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"main directory", DriveC() + "/Creatures/"},
        {"Image Directory", DriveC() + "/Creatures/Images"},
        {"Root", DriveC()},
        {"Other Drive", "Q:\\Nowhere\\"},
        {"Plain", "not a path"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, lowerCaseKey, test.name),
                  std::optional<RegistryValue>(test.expected))
            << test.name;
    // Five values, the five written, asked for with the exact-case key.
    EXPECT_EQ(store_.Values(RegistryRoot::LocalMachine, kCreatures1Key).size(), 5u);
    EXPECT_FALSE(store_.GetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Missing"));

    // Only the games' keys come from the prefix, the machine's from system.reg.
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, "Software\\Other"));
    // system.reg feeds LocalMachine only, and the second game's key was never written.
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::CurrentUser, kCreatures1Key));
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, kCreatures2Key));
}

TEST_F(WineRegistryPrefix, DrivePathsAreResolvedAsWindowsDoesAndNeverLeaveTheDrive)
{
    // z: links to the root of the file system and e: to a folder that does not exist, so E: paths
    // cannot be resolved.
    std::filesystem::create_directory_symlink("/", prefix_ + "/dosdevices/z:");
    std::filesystem::create_directory_symlink(prefix_ + "/nowhere", prefix_ + "/dosdevices/e:");
    const std::string c = DriveC();
    const struct {
        const char* windows;
        std::string local;
    } cases[] = {
        {"C:\\Creatures\\", c + "/Creatures/"},
        {"C:\\..\\..\\..\\..\\outside\\", c + "/outside/"},
        {"C:\\Creatures\\..\\..\\Sounds", c + "/Sounds"},
        {"C:\\a\\.\\b\\\\c\\", c + "/a/b/c/"},
        {"C:/a/../../x/", c + "/x/"},
        {"c:\\..", c},
        {"C:", c},
        {"Z:\\bin\\sh", "/bin/sh"},
        {"Z:\\..\\..\\etc\\", "/etc/"},
        {"Z:\\", "/"},
        // Drives the prefix does not map, and texts that are no drive path, stay.
        {"D:\\Creatures 2\\Sounds\\", "D:\\Creatures 2\\Sounds\\"},
        {"E:\\Games\\", "E:\\Games\\"},
        {"C:relative\\", "C:relative\\"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"..\\..\\x", "..\\..\\x"},
    };
    for (const auto& test : cases) {
        const std::string local = platform::WinePathToLocal(prefix_, test.windows);
        EXPECT_EQ(local, test.local) << test.windows;
        // IsLocalFolder must be true exactly for converted results, which all start with '/', and
        // false for texts left in Windows form.
        EXPECT_EQ(platform::IsLocalFolder(local), test.local.starts_with('/')) << test.windows;
    }
}

// Windows programs reach "OBJECTS" in the folder "Objects": the game's folders
// are those that Wine opens for their names, whatever the case of either.
TEST_F(WineRegistryPrefix, EachNameIsTheEntryWineFindsForItWithoutRegardToCase)
{
    // Sounds and SOUNDS both exist, so a match on case alone can be ambiguous; the last name is
    // split into two literals because a hex escape would otherwise swallow the a after \xa9.
    for (const char* folder : {"Program Files/Creatures 2/Objects", "Program Files/Creatures 2/Sounds",
                               "Program Files/Creatures 2/SOUNDS", "Cr\xc3\xa9" "atures \xc3\x84ra"})
        std::filesystem::create_directories(prefix_ + "/drive_c/" + folder);
    // A file, not a folder, so the case-blind match has to cover files too.
    testsupport::WriteSandboxFile("wine/drive_c/Program Files/Creatures 2/Read Me.TXT", "x");
    const std::string c = DriveC();
    // Each case gives a path in some case and the exact entry on disk it must become; . and .. are
    // applied before matching, as the last case shows.
    const struct {
        const char* windows;
        std::string local;
    } cases[] = {
        {"C:\\Program Files\\Creatures 2\\OBJECTS\\", c + "/Program Files/Creatures 2/Objects/"},
        {"c:\\PROGRAM FILES\\creatures 2\\objects", c + "/Program Files/Creatures 2/Objects"},
        {"C:\\program files\\CREATURES 2\\read me.txt", c + "/Program Files/Creatures 2/Read Me.TXT"},
        // A name written as it stands on disk is that entry, though another matches too.
        {"C:\\Program Files\\Creatures 2\\SOUNDS\\", c + "/Program Files/Creatures 2/SOUNDS/"},
        {"C:\\Program Files\\Creatures 2\\Sounds\\", c + "/Program Files/Creatures 2/Sounds/"},
        // Letters beyond ASCII compare as Wine compares them.
        {"C:\\CR\xc3\x89" "ATURES \xc3\xa4" "RA\\", c + "/Cr\xc3\xa9" "atures \xc3\x84ra/"},
        // Below a name that nothing matches, the rest stays as written.
        {"C:\\Program Files\\Creatures 2\\OBJECTS\\New\\Deeper", c + "/Program Files/Creatures 2/Objects/New/Deeper"},
        {"C:\\PROGRAM FILES\\Creatures 3\\OBJECTS\\", c + "/Program Files/Creatures 3/OBJECTS/"},
        {"C:\\..\\program files\\.\\creatures 2", c + "/Program Files/Creatures 2"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(platform::WinePathToLocal(prefix_, test.windows), test.local) << test.windows;

    // sounds matches both Sounds and SOUNDS and neither exactly, so the test accepts either entry.
    const std::string anyCase = "C:\\Program Files\\Creatures 2\\sounds";
    const std::string local = platform::WinePathToLocal(prefix_, anyCase);
    EXPECT_TRUE(local == c + "/Program Files/Creatures 2/Sounds" || local == c + "/Program Files/Creatures 2/SOUNDS")
        << local << ": one of the two that match";

    // The file spells the second game's key with a capital L where kCreatures2Key does not, so the
    // lookup ignores case, and the stored value goes through the same entry matching.
    WriteSystemReg("[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                   "\"Objects Directory\"=\"C:\\\\Program Files\\\\Creatures 2\\\\OBJECTS\\\\\"\n");
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures2Key, "Objects Directory"),
              std::optional<RegistryValue>(c + "/Program Files/Creatures 2/Objects/"));
}

TEST_F(WineRegistryPrefix, ThirtyTwoBitKeysOfASixtyFourBitPrefixAreFound)
{
    // Only the Wow6432Node copy exists, and asking for kCreatures2Key, which lacks that segment,
    // must still find it.
    WriteSystemReg("[Software\\\\Wow6432Node\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                   "\"Main Directory\"=\"C:\\\\Creatures\\\\\"\n");
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures2Key, "Main Directory"),
              std::optional<RegistryValue>(DriveC() + "/Creatures/"));
}

// A 32-bit game in a 64-bit prefix reads HKEY_LOCAL_MACHINE\Software through
// Software\Wow6432Node: a key of the same name outside it, as "wine reg add"
// without /reg:32 leaves one, is not the game's and must not hide its folders.
TEST_F(WineRegistryPrefix, TheKeyTheGameReadsWinsInEitherKindOfPrefix)
{
    // Two copies of the key with different Images Directory values; only the Wow6432Node copy has
    // Sounds Directory, which shows which key was read whole.
    const std::string both = "[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                             "\"Images Directory\"=\"C:\\\\SixtyFour\\\\\"\n"
                             "[Software\\\\Wow6432Node\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                             "\"Images Directory\"=\"C:\\\\Game\\\\\"\n"
                             "\"Sounds Directory\"=\"C:\\\\Game Sounds\\\\\"\n";
    const struct {
        const char* prefix;
        std::string images;
        std::optional<RegistryValue> sounds;
    } cases[] = {
        {"#arch=win64", DriveC() + "/Game/", DriveC() + "/Game Sounds/"},
        // Without a line that says which kind of prefix it is, only a 64-bit one has Wow6432Node keys.
        {"", DriveC() + "/Game/", DriveC() + "/Game Sounds/"},
        {"#arch=win32", DriveC() + "/SixtyFour/", std::nullopt},
    };
    // system.reg is rewritten on each round, so the store is expected to read the file again on
    // each lookup.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.prefix);
        // An empty prefix gives only blank lines before the keys, which is the case with no #arch
        // line.
        WriteSystemReg(std::string(test.prefix) + "\n\n" + both);
        EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures2Key, "Images Directory"),
                  std::optional<RegistryValue>(test.images));
        EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures2Key, "Sounds Directory"), test.sounds)
            << "one key is read whole, the one the game reads";
    }
}

TEST_F(WineRegistryPrefix, DriveCStandsInWhenTheLinkIsMissingAndOtherLinksAreFollowed)
{
    // Without the c: link, the store is expected to fall back to drive_c itself.
    std::filesystem::remove(prefix_ + "/dosdevices/c:");
    const std::string games = testsupport::MakeSandboxFolder("elsewhere");
    // d: points outside the prefix to an absolute sandbox folder, and the expected path is that
    // folder's canonical form.
    std::filesystem::create_directory_symlink(games, prefix_ + "/dosdevices/d:");
    WriteSystemReg("[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                   "\"Main Directory\"=\"C:\\\\Creatures\\\\\"\n"
                   "\"Sound Directory\"=\"D:\\\\Sounds\\\\\"\n");
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Main Directory"),
              std::optional<RegistryValue>(DriveC() + "/Creatures/"));
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Sound Directory"),
              std::optional<RegistryValue>(std::filesystem::canonical(games).string() + "/Sounds/"));
}

TEST_F(WineRegistryPrefix, TheGamesKeysOfTheUserComeFromUserRegAsTheyStand)
{
    // user.reg under the prefix, with #arch and #time lines; only the first game's key must be
    // imported, and its values unchanged.
    testsupport::WriteSandboxFile("wine/user.reg",
                                  "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n"
                                  "#arch=win64\n\n"
                                  "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1797424536\n"
                                  "#time=1dd8d59f31f00cc\n"
                                  "\"Privileges\"=\"Vantex\"\n"
                                  "\"Folder\"=\"C:\\\\Creatures\\\\\"\n"
                                  "[Software\\\\Other] 1\n\"Privileges\"=\"x\"\n");
    EXPECT_TRUE(store_.KeyExists(RegistryRoot::CurrentUser, kCreatures1Key));
    EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, kCreatures1Key, "privileges"),
              std::optional<RegistryValue>("Vantex"));
    EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, kCreatures1Key, "Folder"),
              std::optional<RegistryValue>("C:\\Creatures\\"))
        << "the user's values are written back as read";
    // user.reg feeds CurrentUser only.
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, kCreatures1Key));
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::CurrentUser, "Software\\Other"));
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::CurrentUser, kCreatures2Key));
}

TEST_F(WineRegistryPrefix, KeysInOurOwnStoreWin)
{
    WriteSystemReg("[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                   "\"Main Directory\"=\"C:\\\\Creatures\\\\\"\n"
                   "\"Image Directory\"=\"C:\\\\Images\\\\\"\n");
    // Creating the key in the store makes the store's copy the whole answer for that key.
    ASSERT_TRUE(store_.CreateKey(RegistryRoot::LocalMachine, kCreatures1Key));
    ASSERT_TRUE(store_.SetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Main Directory", "/games/c1/"));
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Main Directory"),
              std::optional<RegistryValue>("/games/c1/"));
    // The whole key is ours: the prefix's other values do not show through.
    EXPECT_FALSE(store_.GetValue(RegistryRoot::LocalMachine, kCreatures1Key, "Image Directory"));
}

TEST_F(WineRegistryPrefix, MissingDamagedOrOddRegistryFilesReadAsNoKey)
{
    // No system.reg has been written yet.
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, kCreatures1Key));
    // A key line missing its ']' spoils the file.
    testsupport::WriteSandboxFile("wine/system.reg",
                                  "WINE REGISTRY Version 2\n[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0\n");
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, kCreatures1Key));
    std::filesystem::remove(prefix_ + "/system.reg");
    // A system.reg that is a folder cannot be read as a file, and must also read as no key.
    std::filesystem::create_directory(prefix_ + "/system.reg");
    EXPECT_FALSE(store_.KeyExists(RegistryRoot::LocalMachine, kCreatures1Key));
}

// A script named "wine" on the PATH stands in for Wine's reg program: an
// export writes what the test put in exported-<root>.reg, or fails.
class WineRegistryServer : public WineRegistryPrefix {
protected:
    // Keeps PATH, or an empty text when it is unset, so the destructor can put it back after
    // PutWineOnThePath has replaced it.
    WineRegistryServer() : path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {}
    // Restoring in the destructor runs after TearDown, whatever the test's outcome.
    ~WineRegistryServer() override { ::setenv("PATH", path_.c_str(), 1); }

    // Writes an sh script named wine into the sandbox bin folder and makes that folder the whole
    // PATH. The script logs its 1st, 2nd, 3rd and 6th arguments. When it answers, it takes the
    // hive from the 3rd argument up to its first backslash. It turns the backslashes of the 4th
    // argument into slashes, strips a leading //?/unix, and copies exported-<hive>.reg there.
    // Otherwise it prints a Wine error and exits with 1.
    void PutWineOnThePath(bool answers)
    {
        const std::string log = testsupport::SandboxPath("wine.log");
        const std::string exported = testsupport::SandboxPath("exported-");
        testsupport::MakeSandboxFolder("bin");
        const std::string wine = testsupport::WriteSandboxFile(
            "bin/wine",
            "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s %s %s %s\\n' \"$1\" \"$2\" \"$3\" \"$6\" >> '" + log + "'\n" +
                (answers ? "t=$(printf '%s' \"$4\" | tr '\\\\' '/'); root=${3%%\\\\*}; cp '" + exported +
                               "'\"$root\".reg \"${t#//?/unix}\"\n"
                         : "echo 'wine: could not load kernel32.dll, status c0000135' >&2\nexit 1\n"));
        ::chmod(wine.c_str(), 0700);
        ::setenv("PATH", testsupport::SandboxPath("bin").c_str(), 1);
    }

    // Stores, for one hive, the UTF-16 export that the script will copy, adding the header that
    // reg export writes.
    static void WriteExport(const std::string& root, const std::u16string& keys)
    {
        testsupport::WriteSandboxFile("exported-" + root + ".reg",
                                      ExportedRegistryFile(u"Windows Registry Editor Version 5.00\r\n\r\n" + keys));
    }

    std::string path_;
};

// The running Wine holds what its programs wrote before its files have it:
// both hives are asked of it while the prefix's server runs, in the 64-bit view
// that its files hold, whichever reg program "wine" starts.
TEST_F(WineRegistryServer, WhileThePrefixsServerRunsBothHivesAreAskedOfWine)
{
    // system.reg holds an older value, so a result of New shows that the export was read, not the
    // file.
    WriteSystemReg("[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                   "\"Objects Directory\"=\"C:\\\\Old\\\\\"\n");
    WriteExport("HKEY_LOCAL_MACHINE", u"[HKEY_LOCAL_MACHINE\\Software\\CyberLife Technology\\Creatures 2\\1.0]\r\n"
                                      u"\"Objects Directory\"=\"C:\\\\New\\\\\"\r\n");
    WriteExport("HKEY_CURRENT_USER", u"[HKEY_CURRENT_USER\\Software\\CyberLife Technology\\Creatures 2\\1.0]\r\n"
                                     u"\"Privileges\"=\"USER\"\r\n");
    PutWineOnThePath(true);
    // Lookups made while server is alive are expected to go to the wine script.
    testsupport::StandInWineServer server(prefix_);
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures2Key, "Objects Directory"),
              std::optional<RegistryValue>(DriveC() + "/New/"));
    EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, kCreatures2Key, "Privileges"),
              std::optional<RegistryValue>("USER"));
    EXPECT_FALSE(store_.LastReadFailure());
    // One log line per lookup shows the arguments the store passed: the Software branch of each
    // hive and /reg:64.
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("wine.log")),
              "reg export HKEY_LOCAL_MACHINE\\Software /reg:64\nreg export HKEY_CURRENT_USER\\Software /reg:64\n");
}

// The running Wine's export of a 64-bit prefix holds both views, and the game reads Wow6432Node's.
TEST_F(WineRegistryServer, WhileThePrefixsServerRunsTheKeyTheGameReadsWins)
{
    // No system.reg is written here; the export alone holds both copies, and the Wow6432Node copy
    // must win.
    WriteExport("HKEY_LOCAL_MACHINE",
                u"[HKEY_LOCAL_MACHINE\\Software\\CyberLife Technology\\Creatures 2\\1.0]\r\n"
                u"\"Images Directory\"=\"C:\\\\SixtyFour\\\\\"\r\n\r\n"
                u"[HKEY_LOCAL_MACHINE\\Software\\Wow6432Node]\r\n\r\n"
                u"[HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\CyberLife Technology\\Creatures 2\\1.0]\r\n"
                u"\"Images Directory\"=\"C:\\\\Game\\\\\"\r\n");
    PutWineOnThePath(true);
    testsupport::StandInWineServer server(prefix_);
    EXPECT_EQ(store_.GetValue(RegistryRoot::LocalMachine, kCreatures2Key, "Images Directory"),
              std::optional<RegistryValue>(DriveC() + "/Game/"));
    EXPECT_FALSE(store_.LastReadFailure());
}

// Where the running Wine cannot answer, the files may be behind it: the read
// fails and says why, instead of giving what the files hold.
TEST_F(WineRegistryServer, WhereTheRunningWineCannotAnswerTheReadFailsAndSaysWhy)
{
    // The files hold values that the failed export must not let through.
    WriteSystemReg("[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                   "\"Objects Directory\"=\"C:\\\\Old\\\\\"\n");
    testsupport::WriteSandboxFile("wine/user.reg", "WINE REGISTRY Version 2\n\n"
                                                   "[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                                                   "\"Privileges\"=\"stale\"\n");
    PutWineOnThePath(false);
    testsupport::StandInWineServer server(prefix_);
    // Each hive in turn: the lookup gives nothing, and the failure names the prefix, the hive and
    // what the script wrote to stderr.
    for (const auto& [root, name, hive] : {std::tuple{RegistryRoot::LocalMachine, "Objects Directory",
                                                      "HKEY_LOCAL_MACHINE"},
                                           std::tuple{RegistryRoot::CurrentUser, "Privileges", "HKEY_CURRENT_USER"}}) {
        SCOPED_TRACE(hive);
        EXPECT_FALSE(store_.GetValue(root, kCreatures2Key, name));
        ASSERT_TRUE(store_.LastReadFailure());
        EXPECT_EQ(*store_.LastReadFailure(),
                  "the Wine prefix '" + prefix_ + "' could not be read: Wine's reg program could not export " + hive +
                      "\\Software while the prefix's wineserver runs: wine: could not load kernel32.dll, status "
                      "c0000135");
        // KeyExists fails the same way and leaves the failure recorded.
        EXPECT_FALSE(store_.KeyExists(root, kCreatures2Key));
        EXPECT_TRUE(store_.LastReadFailure());
    }
    // Once the server stops, the store reads user.reg again and clears the recorded failure.
    server.Stop();
    EXPECT_EQ(store_.GetValue(RegistryRoot::CurrentUser, kCreatures2Key, "Privileges"),
              std::optional<RegistryValue>("stale")) << "without a server, the files are what Wine holds";
    EXPECT_FALSE(store_.LastReadFailure());
}

} // namespace
