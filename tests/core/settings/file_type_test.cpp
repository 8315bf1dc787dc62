/*
 * Exercises FileType, which reads and writes a file association under the ClassesRoot part of the
 * registry. An association is an extension key naming a type key, and the type key holds a
 * description, an optional DefaultIcon and Shell verbs, each with a Command line. WriteAssociation
 * lays the keys down directly, as another program would, and Default reads them straight from
 * RegistryStore, so Load, Save and Delete are checked against the raw keys. RefuseKeysNamed adds
 * an SQLite trigger to the store's database to make a save fail part way. The last tests cover
 * verb handling that ignores case and how command lines get their quotes.
 */
#include "core/settings/file_type.h"
#include "core/settings/registry_key.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;
using settings::FileType;

// Reads the unnamed default value of a ClassesRoot key and returns an empty optional when there is
// none. Comparing with Text checks the value's type as well as its content.
std::optional<RegistryValue> Default(const std::string& key)
{
    return RegistryStore::Default().GetValue(RegistryRoot::ClassesRoot, key, "");
}

RegistryValue Text(const char* text)
{
    return RegistryValue(std::string(text));
}

// The keys of an association as another program might have left them.
void WriteAssociation(const std::string& extension, const std::string& type, bool withIcon,
                      const std::vector<std::pair<std::string, std::string>>& verbs)
{
    // Writes through RegistryKey rather than FileType, so the keys are exactly those listed here.
    // Setting a default through a backslash path creates the subkeys on the way.
    settings::RegistryKey key;
    ASSERT_TRUE(key.OpenKey(settings::HKEY_CLASSES_ROOT, "", false));
    ASSERT_TRUE(key.SetKeyDefaultValue("." + extension, type));
    ASSERT_TRUE(key.SetKeyDefaultValue(type, "Creatures Object File"));
    if (withIcon) {
        ASSERT_TRUE(key.SetKeyDefaultValue(type + "\\DefaultIcon", "/opt/drovane/Zephyd,0"));
    }
    // The Shell key's default names the default verb, and here it is always open, whether or not
    // an open verb is written.
    ASSERT_TRUE(key.SetKeyDefaultValue(type + "\\Shell", "open"));
    for (const auto& [verb, command] : verbs)
        ASSERT_TRUE(key.SetKeyDefaultValue(type + "\\Shell\\" + verb + "\\Command", command));
}

FileType CobType(const std::string& commandLine)
{
    FileType type;
    type.SetExtension("cob");
    type.SetName("Zephyd.COB");
    type.SetDescription("Creatures Object File");
    type.SetDefaultIcon("/opt/drovane/Zephyd,0");
    // The true flag makes open the default verb, which Save stores as the Shell key's default.
    type.AddShellCommand("open", commandLine, true);
    return type;
}

TEST(FileType, LoadReadsTheVerbsInRegistryOrder)
{
    WriteAssociation("cob", "Zephyd.COB", true, {{"open", "open-line"}, {"print", "print-line"}});
    FileType type;
    ASSERT_TRUE(type.Load("cob"));
    EXPECT_EQ(type.Extension(), "cob");
    EXPECT_EQ(type.Name(), "Zephyd.COB");
    EXPECT_EQ(type.Description(), "Creatures Object File");
    EXPECT_EQ(type.DefaultIcon(), "/opt/drovane/Zephyd,0");
    EXPECT_EQ(type.DefaultShellCommand(), "open");
    // Verb names come back in the order their keys were created, not sorted.
    EXPECT_EQ(type.ShellCommandNames(), (std::vector<std::string>{"open", "print"}));
    EXPECT_EQ(type.ShellCommand("print"), "print-line");
    // Looking up a verb ignores case.
    EXPECT_EQ(type.ShellCommand("OPEN"), "open-line");
}

TEST(FileType, LoadOfAnIncompleteAssociationFails)
{
    FileType type;
    type.SetDescription("stale");
    type.AddShellCommand("stale", "x", true);
    // The failed Load also clears the description and verbs that were set beforehand.
    EXPECT_FALSE(type.Load("cob"));
    EXPECT_EQ(type.Name(), "");
    EXPECT_EQ(type.Extension(), "");
    EXPECT_EQ(type.Description(), "");
    EXPECT_EQ(type.DefaultShellCommand(), "");
    EXPECT_TRUE(type.ShellCommandNames().empty());

    WriteAssociation("rcb", "Zephyd.RCB", false, {{"open", "line"}});
    // Without a DefaultIcon key the load fails, yet Name holds the type read from the extension
    // key. A failed Load keeps what it read before it stopped.
    EXPECT_FALSE(type.Load("rcb"));
    EXPECT_EQ(type.Name(), "Zephyd.RCB");

    WriteAssociation("spr", "Zephyd.SPR", true, {{"open", "line"}});
    // A verb key with no Command beneath it leaves the association incomplete. Load fails, and
    // only the complete open verb is listed.
    ASSERT_TRUE(RegistryStore::Default().CreateKey(RegistryRoot::ClassesRoot, "Zephyd.SPR\\Shell\\edit"));
    EXPECT_FALSE(type.Load("spr"));
    EXPECT_EQ(type.ShellCommandNames(), std::vector<std::string>{"open"});
}

TEST(FileType, SaveWritesEveryKeyAndQuotesTheCommandLine)
{
    // A verb already saved by another program is left alone; Save adds its own verbs beside it.
    WriteAssociation("cob", "Zephyd.COB", true, {{"edit", "editor-line"}});
    // The program path holds a space, so the stored line must quote both the program and %1.
    FileType type = CobType("/home/my objects/Zephyd -loadcob %1");
    ASSERT_TRUE(type.Save());

    EXPECT_EQ(Default(".cob"), Text("Zephyd.COB"));
    EXPECT_EQ(Default("Zephyd.COB"), Text("Creatures Object File"));
    EXPECT_EQ(Default("Zephyd.COB\\DefaultIcon"), Text("/opt/drovane/Zephyd,0"));
    EXPECT_EQ(Default("Zephyd.COB\\Shell"), Text("open"));
    EXPECT_EQ(Default("Zephyd.COB\\Shell\\open\\Command"),
              Text("\"/home/my objects/Zephyd\" -loadcob \"%1\""));
    EXPECT_EQ(Default("Zephyd.COB\\Shell\\edit\\Command"), Text("editor-line"));

    FileType loaded;
    ASSERT_TRUE(loaded.Load("cob"));
    // The existing edit key was created first, so it is listed ahead of open.
    EXPECT_EQ(loaded.ShellCommandNames(), (std::vector<std::string>{"edit", "open"}));
}

TEST(FileType, SaveWithoutATypeNameWritesNothing)
{
    FileType type = CobType("/opt/Zephyd -loadcob %1");
    type.SetName("");
    // An empty type name makes Save fail before any write: neither the extension key nor a default
    // value on the ClassesRoot root appears.
    EXPECT_FALSE(type.Save());
    EXPECT_FALSE(RegistryStore::Default().KeyExists(RegistryRoot::ClassesRoot, ".cob"));
    EXPECT_FALSE(Default("").has_value());
}

// From here on the registry refuses to create keys of that name, as a full
// disk or a locked database would refuse a write half-way through a save.
void RefuseKeysNamed(const std::string& name)
{
    // Opens the store's SQLite file directly and adds a BEFORE INSERT trigger on its keys table
    // that aborts any new row carrying the given name. The name is placed into the SQL text as
    // written.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(RegistryStore::Default().DatabasePath().c_str(), &db), SQLITE_OK);
    const std::string trigger = "CREATE TRIGGER refuse BEFORE INSERT ON keys WHEN NEW.name = '" + name +
                                "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
    EXPECT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(FileType, AFailedSaveNeverLeavesTheExtensionNamingAMissingType)
{
    ASSERT_TRUE(RegistryStore::Default().CreateKey(RegistryRoot::ClassesRoot, ".zep"));
    // Every Command key is refused, so Save fails at the verb step. The checks below show that the
    // extension key, which points at the type, is not left behind, and that the type cannot be
    // loaded.
    RefuseKeysNamed("Command");
    FileType type = CobType("/opt/Zephyd -loadcob %1");
    EXPECT_FALSE(type.Save());
    EXPECT_FALSE(RegistryStore::Default().KeyExists(RegistryRoot::ClassesRoot, ".cob"));

    FileType loaded;
    EXPECT_FALSE(loaded.Load("cob"));
}

TEST(FileType, DeleteRemovesOnlyItsOwnAssociation)
{
    WriteAssociation("spr", "Zephyd.SPR", true, {{"open", "line"}});
    WriteAssociation("s16", "Other.S16", true, {{"open", "line"}});
    // This type key exists but is not the one .s16 points at.
    ASSERT_TRUE(RegistryStore::Default().CreateKey(RegistryRoot::ClassesRoot, "Zephyd.S16\\Shell\\open"));

    FileType type;
    // The extension names another type, so Delete reports success but leaves the extension key and
    // the named type's keys in place.
    EXPECT_TRUE(type.Delete("s16", "Zephyd.S16"));
    EXPECT_EQ(Default(".s16"), Text("Other.S16"));
    EXPECT_TRUE(RegistryStore::Default().KeyExists(RegistryRoot::ClassesRoot, "Zephyd.S16\\Shell\\open"));

    // This extension points at the given type, so both its keys go and the other association is
    // untouched.
    EXPECT_TRUE(type.Delete("spr", "Zephyd.SPR"));
    EXPECT_FALSE(RegistryStore::Default().KeyExists(RegistryRoot::ClassesRoot, ".spr"));
    EXPECT_FALSE(RegistryStore::Default().KeyExists(RegistryRoot::ClassesRoot, "Zephyd.SPR"));
    EXPECT_TRUE(RegistryStore::Default().KeyExists(RegistryRoot::ClassesRoot, "Other.S16"));
}

TEST(FileType, VerbsAreKeyedWithoutRegardToCase)
{
    FileType type;
    type.AddShellCommand("open", "first", false);
    // A second verb that differs only in case is rejected. The failed add neither replaces the
    // first line nor becomes the default.
    EXPECT_THROW(type.AddShellCommand("Open", "second", true), std::invalid_argument);
    EXPECT_EQ(type.ShellCommand("open"), "first");
    EXPECT_EQ(type.DefaultShellCommand(), "");
    type.AddShellCommand("print", "p", true);
    EXPECT_EQ(type.DefaultShellCommand(), "print");

    // Removal ignores case too, but the default verb name is kept separately and outlives the verb
    // it names.
    type.RemoveShellCommand("PRINT");
    EXPECT_EQ(type.DefaultShellCommand(), "print");
    // The verb is already gone, so removing it or looking it up again throws out_of_range.
    EXPECT_THROW(type.RemoveShellCommand("print"), std::out_of_range);
    EXPECT_THROW((void)type.ShellCommand("print"), std::out_of_range);
    type.ClearShellCommands();
    EXPECT_TRUE(type.ShellCommandNames().empty());
}

TEST(FileType, CommandLinesQuoteTheProgramAndTheFile)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // In every case the program path runs through any spaces up to the first option or the %1
    // placeholder. The program and %1 are quoted, text already quoted is kept as given, and an
    // empty line stays empty.
    const Case cases[] = {
        {"/opt/drovane/Zephyd -loadcob %1", "\"/opt/drovane/Zephyd\" -loadcob \"%1\""},
        {"/home/my games/drovane/Frambly -loads16 %1", "\"/home/my games/drovane/Frambly\" -loads16 \"%1\""},
        {"C:\\Program Files\\Zephyd.exe -loadcob %1", "\"C:\\Program Files\\Zephyd.exe\" -loadcob \"%1\""},
        {"/opt/viewer %1", "\"/opt/viewer\" \"%1\""},
        {"/opt/viewer", "\"/opt/viewer\""},
        {"\"/opt/my viewer\" -x \"%1\"", "\"/opt/my viewer\" -x \"%1\""},
        {"\"/opt/my viewer\" %1", "\"/opt/my viewer\" \"%1\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileType::QuotedCommandLine(c.given), c.stored) << c.given;
        // Quoting a stored line again must change nothing, so lines that were loaded can be saved
        // again unchanged.
        EXPECT_EQ(FileType::QuotedCommandLine(c.stored), c.stored) << "twice: " << c.given;
    }
    // CommandLine joins the program and the option, then appends the quoted %1 itself.
    EXPECT_EQ(FileType::CommandLine("/home/my games/Zephyd", "-loadcob"), "\"/home/my games/Zephyd\" -loadcob \"%1\"");
}

} // namespace
