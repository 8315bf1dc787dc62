/*
 * Tests reading settings from registry text through SettingsReader and writing them back through
 * SettingsWriter, with a SettingsSnapshot linking the two. The reader parses each value under the
 * given SettingsTextRules and keeps the caller's default when the value is missing or does not
 * fit. It records in the snapshot the text of every value it ended with. The writer compares each
 * value with that snapshot and writes only what changed or what the key lacks, which lets two
 * windows sharing a key keep each other's changes. The first test checks the free parsing
 * functions on their own.
 */
#include "core/settings/registry_key.h"
#include "core/settings/settings_reader.h"
#include "core/settings/settings_writer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using settings::ParseBoolean;
using settings::ParseInt16;
using settings::RegistryKey;
using settings::SettingsReader;
using settings::SettingsSnapshot;
using settings::SettingsTextRules;
using settings::SettingsWriter;

const char* const kKey = "SOFTWARE\\Drovane\\Tester\\1.x";

// Missing values give nullopt, so a test can tell an absent value from an empty one.
std::optional<std::string> Stored(RegistryKey& key, const char* name)
{
    std::string value;
    if (!key.GetKeyValue(name, value, false))
        return std::nullopt;
    return value;
}

class SettingsValues : public testing::Test {
protected:
    // Every test in the fixture starts with the key open, created if needed.
    SettingsValues() { EXPECT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, kKey, true)); }

    void Store(const char* name, const std::string& text)
    {
        ASSERT_TRUE(key.SetKeyValue(name, settings::REG_SZ, text));
    }

    RegistryKey key;
};

TEST(SettingsValuesText, WholeNumbersAndBooleans)
{
    EXPECT_EQ(ParseInt16(" -1 "), std::optional<int16_t>(-1));
    EXPECT_EQ(ParseInt16("+12"), std::optional<int16_t>(12));
    // 32768 is one past the largest int16_t, so it is refused rather than wrapped.
    EXPECT_EQ(ParseInt16("32768"), std::nullopt);
    EXPECT_EQ(ParseInt16("1e3"), std::nullopt);
    EXPECT_EQ(ParseInt16(""), std::nullopt);
    // ParseWholeNumber is not limited to 16 bits and trims tabs as well as spaces.
    EXPECT_EQ(settings::ParseWholeNumber("\t40000 "), std::optional<int64_t>(40000));

    const SettingsTextRules whole{};
    // Under the default rules a fraction is not a boolean. With fractionalBooleans, 0.5 counts as
    // true and 0.0 as false, while -1 and 0 are accepted under both rules.
    const SettingsTextRules fractions{.numbersIn16Bits = false, .fractionalBooleans = true};
    const struct {
        const char* text;
        std::optional<bool> whole;
        std::optional<bool> fractions;
    } cases[] = {
        {"TRUE", true, true},       {" false ", false, false}, {"-1", true, true},
        {"0", false, false},        {"0.5", std::nullopt, true}, {"0.0", std::nullopt, false},
        {"yes", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseBoolean(c.text, whole), c.whole) << '"' << c.text << '"';
        EXPECT_EQ(ParseBoolean(c.text, fractions), c.fractions) << '"' << c.text << '"';
    }
}

TEST_F(SettingsValues, AValueMissingOrNotOfItsTypeKeepsTheDefault)
{
    Store("Wide", "40000");
    Store("Narrow", "40000");
    Store("Bad", "12.5");
    Store("Refused", "7");
    Store("Flag", "maybe");
    SettingsSnapshot read;
    SettingsReader reader(key, SettingsTextRules{}, read);
    int32_t wide = 1, missing = 2, bad = 3;
    int16_t narrow = 4, refused = 5;
    bool flag = true;
    std::string text = "default";
    reader.WholeNumber("Wide", wide);
    reader.WholeNumber("Missing", missing);
    reader.WholeNumber("Bad", bad);
    // 40000 does not fit an int16_t, so the default 4 stays.
    reader.WholeNumber("Narrow", narrow);
    // 7 parses, but the check n < 5 rejects it, so 5 is kept.
    reader.WholeNumber("Refused", refused, [](int64_t n) { return n < 5; });
    reader.Boolean("Flag", flag);
    reader.Text("Text", text);
    EXPECT_EQ(wide, 40000);
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(bad, 3);
    EXPECT_EQ(narrow, 4);
    EXPECT_EQ(refused, 5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "default");
    // The snapshot holds what each variable ended with, kept defaults included, with booleans
    // written as True or False.
    EXPECT_EQ(read, (SettingsSnapshot{{"Bad", "3"}, {"Flag", "True"}, {"Missing", "2"}, {"Narrow", "4"},
                                      {"Refused", "5"}, {"Text", "default"}, {"Wide", "40000"}}));

    // Read in 16 bits first, a number past them is refused even for a wide setting.
    SettingsReader sixteen(key, SettingsTextRules{.numbersIn16Bits = true}, read);
    // The assignment wide = 1 resets the default inside the call. With numbersIn16Bits set, the
    // stored 40000 is refused even though the target is 32 bits wide.
    sixteen.WholeNumber("Wide", wide = 1);
    EXPECT_EQ(wide, 1);
}

// Two windows read the key; each writes back only what it changed, and what
// the key lacks, so neither undoes the other's changes whichever closes last.
TEST_F(SettingsValues, AWindowWritesWhatItChangedAndWhatTheKeyLacks)
{
    Store("Size", "64");
    Store("Shown", "TRUE");
    const auto readAll = [this](SettingsSnapshot& read, int16_t& size, bool& shown, std::string& folder) {
        SettingsReader reader(key, SettingsTextRules{}, read);
        reader.WholeNumber("Size", size);
        reader.Boolean("Shown", shown);
        reader.Text("Folder", folder);
    };
    const auto writeAll = [this](SettingsSnapshot& read, int16_t size, bool shown, const std::string& folder) {
        SettingsWriter writer(key, read);
        writer.WholeNumber("Size", size);
        writer.Boolean("Shown", shown);
        writer.Text("Folder", folder);
    };
    SettingsSnapshot firstRead, secondRead;
    int16_t firstSize = 0, secondSize = 0;
    bool firstShown = false, secondShown = false;
    std::string firstFolder, secondFolder;
    readAll(firstRead, firstSize, firstShown, firstFolder);
    readAll(secondRead, secondSize, secondShown, secondFolder);

    firstSize = 128;
    secondShown = false;
    // The second window changed only Shown, from TRUE to false. Size therefore stays 64, and
    // Folder, absent from the key, is written as empty.
    writeAll(secondRead, secondSize, secondShown, secondFolder);
    EXPECT_EQ(Stored(key, "Size"), "64");
    EXPECT_EQ(Stored(key, "Shown"), "False");
    EXPECT_EQ(Stored(key, "Folder"), "") << "a value the key lacks is filled in";
    // Another writer sets Folder after the second window filled it in.
    ASSERT_TRUE(key.SetKeyValue("Folder", settings::REG_SZ, std::string("/elsewhere")));

    // The first window changed only Size, so 128 is written. Shown stays as the second window
    // stored it. Folder is now present and unchanged by this window, so it keeps /elsewhere.
    writeAll(firstRead, firstSize, firstShown, firstFolder);
    EXPECT_EQ(Stored(key, "Size"), "128");
    EXPECT_EQ(Stored(key, "Shown"), "False") << "the first window never changed it";
    EXPECT_EQ(Stored(key, "Folder"), "/elsewhere");

    // What a window wrote is its own from then on: writing again changes nothing.
    ASSERT_TRUE(key.SetKeyValue("Size", settings::REG_SZ, std::string("25")));
    writeAll(firstRead, firstSize, firstShown, firstFolder);
    EXPECT_EQ(Stored(key, "Size"), "25");
}

// Values go to the key in the order written; a first start writes them all.
TEST_F(SettingsValues, AFirstStartWritesEveryValueInItsOrder)
{
    SettingsSnapshot read;
    // With an empty snapshot and an empty key, every value is lacking, so each one is written.
    SettingsWriter writer(key, read);
    writer.Text("Zulu", "z");
    writer.Boolean("Alpha", false);
    writer.WholeNumber("Mike", -1);
    std::vector<std::string> names;
    // Values are listed in the order they were added, not by name.
    for (const auto& value : platform::RegistryStore::Default().Values(settings::HKEY_CURRENT_USER, kKey))
        names.push_back(value.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zulu", "Alpha", "Mike"}));
    EXPECT_EQ(Stored(key, "Alpha"), "False");
    EXPECT_EQ(Stored(key, "Mike"), "-1");
}

} // namespace
