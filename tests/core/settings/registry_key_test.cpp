/*
 * Tests RegistryKey, a handle that must be opened under a root with OpenKey before any other call
 * works. Every test except the last two starts from a fixture that opens the program's key and
 * stores one string and one 32-bit number. The cases cover key and value names that match
 * regardless of case, the ignoreFailure rule on reads, conversion between text and numbers,
 * default values of subkeys, and the enumeration and deletion of subkeys. They also check that a
 * closed handle, or one whose open failed, does nothing and leaves its outputs alone.
 */
#include "core/settings/registry_key.h"

#include <gtest/gtest.h>

namespace {

using settings::HKEY_CLASSES_ROOT;
using settings::HKEY_CURRENT_USER;
using settings::KeyValue;
using settings::REG_DWORD;
using settings::REG_SZ;
using settings::RegistryKey;

const std::string kProgramKey = "SOFTWARE\\Drovane\\Zephyd\\1.x";

class RegistryKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(key_.OpenKey(HKEY_CURRENT_USER, kProgramKey, true));
        ASSERT_TRUE(key_.SetKeyValue("DefaultLoadFolder", REG_SZ, std::string("/home/author/objects")));
        // WindowLeft is stored as a number, so the tests that read it as text exercise the
        // conversion.
        ASSERT_TRUE(key_.SetKeyValue("WindowLeft", REG_DWORD, 1200));
    }

    RegistryKey key_;
};

TEST_F(RegistryKeyTest, OpenKeyOpensOrCreatesAsAsked)
{
    struct Case {
        const char* path;
        bool create;
        bool opened;
    };
    // Key paths match regardless of case. A missing key opens only when create is set, and an
    // empty path opens the root itself.
    const Case cases[] = {
        {"SOFTWARE\\Drovane\\Zephyd\\1.x", false, true},
        {"software\\drovane\\ZEPHYD\\1.X", false, true},
        {"SOFTWARE\\Drovane\\Frambly\\1.x", false, false},
        {"SOFTWARE\\Drovane\\Frambly\\1.x", true, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        RegistryKey key;
        EXPECT_EQ(key.OpenKey(HKEY_CURRENT_USER, c.path, c.create), c.opened) << c.path << " " << c.create;
        EXPECT_EQ(key.IsOpen(), c.opened);
    }
}

TEST_F(RegistryKeyTest, AFailedOpenLeavesNoKeyOpen)
{
    // The failed open also closes the key the fixture opened, so the read leaves its output alone
    // and CloseKey has nothing to close.
    EXPECT_FALSE(key_.OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\Missing", false));
    std::string value = "untouched";
    EXPECT_FALSE(key_.GetKeyValue("DefaultLoadFolder", value, true));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(key_.CloseKey());
}

TEST_F(RegistryKeyTest, ReadsFollowTheIgnoreFailureRule)
{
    struct Case {
        const char* name;
        std::int32_t type;
        bool ignoreFailure;
        bool result;
        KeyValue expected; // what vValue holds after the call
    };
    const KeyValue before = std::string("before");
    // A number read as REG_SZ gives its decimal text. A missing value fails and leaves vValue as
    // it was, unless ignoreFailure is set; then the read succeeds with an empty string or 0. Type
    // 3, which is neither REG_SZ nor REG_DWORD, returns true but puts nothing into vValue.
    const Case cases[] = {
        {"DefaultLoadFolder", REG_SZ, false, true, std::string("/home/author/objects")},
        {"defaultloadfolder", REG_SZ, true, true, std::string("/home/author/objects")},
        {"WindowLeft", REG_DWORD, false, true, 1200},
        {"WindowLeft", REG_SZ, false, true, std::string("1200")},
        {"Missing", REG_SZ, false, false, before},
        {"Missing", REG_SZ, true, true, std::string()},
        {"Missing", REG_DWORD, false, false, before},
        {"Missing", REG_DWORD, true, true, 0},
        {"DefaultLoadFolder", 3, false, true, before},
    };
    for (const Case& c : cases) {
        KeyValue value = before;
        EXPECT_EQ(key_.GetKeyValue(c.name, c.type, value, c.ignoreFailure), c.result)
            << c.name << " type " << c.type << " ignore " << c.ignoreFailure;
        EXPECT_EQ(value, c.expected) << c.name << " type " << c.type << " ignore " << c.ignoreFailure;
    }
}

TEST_F(RegistryKeyTest, StringsOfAnyLengthReadBackWhole)
{
    // The lengths fall on both sides of 256, and one path runs past 4000 characters. Reading
    // starts from "x", so an empty result shows the value really was read.
    const std::string lengths[] = {std::string(), std::string(255, 'a'), std::string(256, 'b'),
                                   "/home/author/" + std::string(4000, 'c') + "/ball.cob"};
    for (const std::string& text : lengths) {
        ASSERT_TRUE(key_.SetKeyValue("MRUFile0", REG_SZ, text));
        std::string read = "x";
        EXPECT_TRUE(key_.GetKeyValue("MRUFile0", read, false));
        EXPECT_EQ(read, text) << text.size();
    }
}

TEST_F(RegistryKeyTest, NumbersAreThirtyTwoBits)
{
    struct Case {
        KeyValue written;
        bool accepted;
        std::int32_t read;
    };
    // Text is trimmed and parsed. 4294967296 is beyond any 32-bit value and twelve is no number,
    // so both writes are refused.
    const Case cases[] = {
        {-1, true, -1},
        {2147483647, true, 2147483647},
        {std::string("42"), true, 42},
        {std::string(" 7 "), true, 7},
        {std::string("4294967296"), false, 0},
        {std::string("twelve"), false, 0},
    };
    for (const Case& c : cases) {
        // Deleting first means a refused write leaves no value, and the ignoreFailure read then
        // gives 0.
        key_.DeleteKeyValue("WindowLeft");
        EXPECT_EQ(key_.SetKeyValue("WindowLeft", REG_DWORD, c.written), c.accepted);
        std::int32_t read = 99;
        EXPECT_EQ(key_.GetKeyValue("WindowLeft", read, true), true);
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(RegistryKeyTest, AnUnknownTypeWritesNothingAndSucceeds)
{
    EXPECT_TRUE(key_.SetKeyValue("Binary", 3, std::string("data")));
    std::string read;
    EXPECT_FALSE(key_.GetKeyValue("Binary", read, false));
}

TEST_F(RegistryKeyTest, DefaultValuesOfSubkeys)
{
    // Setting a default through a path creates each missing subkey on the way, and an empty name
    // means the key's own default.
    ASSERT_TRUE(key_.SetKeyDefaultValue("Shell\\open\\Command", "\"/opt/Zephyd\" -loadcob \"%1\""));
    ASSERT_TRUE(key_.SetKeyDefaultValue("", "the key's own"));
    std::string read;
    EXPECT_TRUE(key_.GetKeyDefaultValue("shell\\OPEN\\command", read, false));
    EXPECT_EQ(read, "\"/opt/Zephyd\" -loadcob \"%1\"");
    EXPECT_TRUE(key_.GetKeyDefaultValue("", read, false));
    EXPECT_EQ(read, "the key's own");

    read = "before";
    EXPECT_FALSE(key_.GetKeyDefaultValue("Shell", read, false)); // the key exists, its default does not
    EXPECT_EQ(read, "before");
    EXPECT_TRUE(key_.GetKeyDefaultValue("Missing", read, true));
    EXPECT_EQ(read, "");
}

TEST_F(RegistryKeyTest, EnumKeyStopsPastTheLastSubkey)
{
    // The subkeys are created in non-alphabetical order, and EnumKey returns them in that order.
    for (const char* name : {"Console", "ScriptEditor", "AutoScript"})
        ASSERT_TRUE(key_.SetKeyDefaultValue(name, ""));
    std::vector<std::string> names;
    std::string name;
    for (int index = 0; key_.EnumKey(index, name); ++index)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Console", "ScriptEditor", "AutoScript"}));
    name = "stale";
    // Past the last subkey, EnumKey clears the name as well as failing.
    EXPECT_FALSE(key_.EnumKey(3, name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(key_.EnumKey(-1, name));
}

TEST_F(RegistryKeyTest, DeletesValuesAndWholeSubkeys)
{
    ASSERT_TRUE(key_.SetKeyDefaultValue("Console\\History", "sys: wtop"));
    // Names match regardless of case, and once the value is gone a second delete fails.
    EXPECT_TRUE(key_.DeleteKeyValue("windowleft"));
    EXPECT_FALSE(key_.DeleteKeyValue("WindowLeft"));
    // DeleteKey removes the whole subtree, History included. An empty name is refused rather than
    // deleting the open key.
    EXPECT_TRUE(key_.DeleteKey("console"));
    EXPECT_FALSE(key_.DeleteKey("Console"));
    EXPECT_FALSE(key_.DeleteKey(""));

    RegistryKey check;
    EXPECT_FALSE(check.OpenKey(HKEY_CURRENT_USER, kProgramKey + "\\Console\\History", false));
    EXPECT_TRUE(check.OpenKey(HKEY_CURRENT_USER, kProgramKey, false));
}

TEST(RegistryKeyClosed, EveryOperationButOpenFailsWithoutAnOpenKey)
{
    RegistryKey key;
    std::string text = "kept";
    KeyValue value = std::string("kept");
    std::int32_t number = 5;
    EXPECT_FALSE(key.SetKeyDefaultValue("", "x"));
    EXPECT_FALSE(key.SetKeyValue("a", REG_SZ, std::string("x")));
    // On a closed key even type 3 fails, although on an open key it returns true.
    EXPECT_FALSE(key.SetKeyValue("a", 3, std::string("x")));
    EXPECT_FALSE(key.GetKeyDefaultValue("", text, true));
    EXPECT_FALSE(key.GetKeyValue("a", REG_SZ, value, true));
    EXPECT_FALSE(key.GetKeyValue("a", 3, value, true));
    EXPECT_FALSE(key.GetKeyValue("a", text, true));
    EXPECT_FALSE(key.GetKeyValue("a", number, true));
    EXPECT_FALSE(key.DeleteKeyValue("a"));
    EXPECT_FALSE(key.DeleteKey("a"));
    EXPECT_FALSE(key.EnumKey(0, text));
    EXPECT_FALSE(key.CloseKey());
    // No call touched its output arguments.
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 5);
    EXPECT_EQ(value, KeyValue(std::string("kept")));
}

TEST(RegistryKeyReopen, OpeningAnotherKeyClosesTheFirst)
{
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(HKEY_CLASSES_ROOT, ".cob", true));
    ASSERT_TRUE(key.SetKeyDefaultValue("", "Zephyd.COB"));
    ASSERT_TRUE(key.OpenKey(HKEY_CURRENT_USER, "SOFTWARE", true));
    std::string read;
    // The second open closed the first key, so the extension's default is not visible from the new
    // one.
    EXPECT_FALSE(key.GetKeyDefaultValue("", read, false));
    EXPECT_TRUE(key.CloseKey());
    // Once closed, the key cannot be closed again.
    EXPECT_FALSE(key.CloseKey());
}

} // namespace
