/*
 * Checks how editor settings load from and save to a registry store, how installed games are
 * found, and how game 1 is started. Tests pretend a game is installed by creating its key under
 * the local-machine root, and they write product values under the current-user root. LoadSettings
 * reads both roots and calls the chooser only when it has to ask which game to use.
 * StartCreatures1 runs through a replaced program starter and a sandbox PATH, so Wine is found
 * only when a test writes a fake wine there.
 */
#include "editor/settings/zephyd_settings.h"

#include "message_recorder.h"
#include "platform/qt/program_start.h"
#include "platform/qt/text_codec.h"
#include "platform/registry_store.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;

// Registry paths of the product's own values and of each game's install details.
const char* const kProductKey = "SOFTWARE\\Drovane\\Zephyd\\1.x";
const char* const kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const char* const kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";

// This is the same default store that the settings code reads, so values written here are what
// LoadSettings sees.
RegistryStore& Store()
{
    return RegistryStore::Default();
}

// The key is created even when the list is empty, and that alone marks a game as installed. A
// failed ASSERT returns only from this helper.
void AddKey(RegistryRoot root, const char* key, std::vector<std::pair<std::string, std::string>> values)
{
    ASSERT_TRUE(Store().CreateKey(root, key));
    for (const auto& [name, value] : values)
        ASSERT_TRUE(Store().SetValue(root, key, name, value));
}

void StoreSetting(const std::string& name, const std::string& value)
{
    AddKey(RegistryRoot::CurrentUser, kProductKey, {{name, value}});
}

// With no game, or only game 2, the version is 2; with only game 1 it is 1. With both, the chooser
// is asked once and picks 1.
TEST(ZephydSettings, FirstStartChoosesTheGameOfTheInstalledGamesAndAsksOnlyWhenBothAre)
{
    const struct {
        bool creatures1;
        bool creatures2;
        int version;
        int asked;
    } cases[] = {{false, false, 2, 0}, {true, false, 1, 0}, {false, true, 2, 0}, {true, true, 1, 1}};
    for (const auto& test : cases) {
        // Clearing SOFTWARE under both roots removes the keys and the saved choice left by the
        // previous case.
        Store().DeleteKey(RegistryRoot::CurrentUser, "SOFTWARE");
        Store().DeleteKey(RegistryRoot::LocalMachine, "SOFTWARE");
        if (test.creatures1)
            AddKey(RegistryRoot::LocalMachine, kCreatures1Key, {{"Main Directory", "/games/c1/"}});
        if (test.creatures2)
            AddKey(RegistryRoot::LocalMachine, kCreatures2Key, {{"Main Directory", "/games/c2/"}});
        // The label is the two flags as digits, for example "10" for only game 1.
        const std::string label = std::to_string(test.creatures1) + std::to_string(test.creatures2);

        // The chooser stands in for the Preferences dialog: it picks Creatures 1.
        int asked = 0;
        const auto choose = [&asked](editor::ZephydSettings& chosen) {
            ++asked;
            chosen.UseCreaturesVersion = 1;
        };
        editor::ZephydSettings settings;
        editor::LoadSettings(settings, choose);
        EXPECT_EQ(settings.UseCreaturesVersion, test.version) << label;
        EXPECT_EQ(asked, test.asked) << label;
        EXPECT_EQ(settings.Games.Creatures1Installed, test.creatures1) << label;
        EXPECT_EQ(settings.Games.Creatures2Installed, test.creatures2) << label;

        // Once the version is saved, the next load reads it and must not call the chooser again.
        editor::SaveSettings(settings);
        editor::ZephydSettings again;
        editor::LoadSettings(again, choose);
        EXPECT_EQ(asked, test.asked) << label << ": asked again after a save";
        EXPECT_EQ(again.UseCreaturesVersion, test.version) << label;
    }
}

TEST(ZephydSettings, BothGamesWithNoChoiceMadeKeepCreatures2)
{
    AddKey(RegistryRoot::LocalMachine, kCreatures1Key, {});
    AddKey(RegistryRoot::LocalMachine, kCreatures2Key, {});
    int asked = 0;
    editor::ZephydSettings settings;
    // A chooser that sets nothing leaves the version at 2, even though it was called.
    editor::LoadSettings(settings, [&asked](editor::ZephydSettings&) { ++asked; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(settings.UseCreaturesVersion, 2);
}

TEST(ZephydSettings, StoredValuesReadBackAtTheirWidths)
{
    editor::ZephydSettings settings;
    editor::LoadSettings(settings, {});
    settings.CLIAlwaysOnTop = true;
    settings.UseCreaturesVersion = 1;
    scripting::ScriptEditorSettings& editor = settings.ScriptEditor;
    editor.ScriptEditorTabSize = 8;
    editor.ScriptEditorFontName = QStringLiteral("Mono Sans");
    editor.ScriptEditorFontSize = 12;
    // The values probe widths: 40000 and 32768 do not fit in 16 bits, 2147483647 is the largest
    // 32-bit int, and -1 checks the sign.
    editor.ScriptEditorLeft = 40000; // a placement in twips past 16 bits
    editor.ScriptEditorTop = -1;
    editor.ScriptEditorWidth = 2147483647;
    editor.ScriptEditorHeight = 32768;
    editor.ScriptEditorMaximised = true;
    settings.DefaultLoadFolder = QStringLiteral("/home/maker/cobs in");
    settings.DefaultSaveFolder = QStringLiteral("/home/maker/caf\u00e9");
    settings.RecentFiles.Add("/a.cob");
    editor::SaveSettings(settings);

    editor::ZephydSettings read;
    editor::LoadSettings(read, {});
    EXPECT_TRUE(read.CLIAlwaysOnTop);
    EXPECT_EQ(read.UseCreaturesVersion, 1);
    const scripting::ScriptEditorSettings& back = read.ScriptEditor;
    EXPECT_EQ(back.ScriptEditorTabSize, 8);
    EXPECT_EQ(back.ScriptEditorFontName, QStringLiteral("Mono Sans"));
    EXPECT_EQ(back.ScriptEditorFontSize, 12);
    EXPECT_EQ(back.ScriptEditorLeft, 40000);
    EXPECT_EQ(back.ScriptEditorTop, -1);
    EXPECT_EQ(back.ScriptEditorWidth, 2147483647);
    EXPECT_EQ(back.ScriptEditorHeight, 32768);
    EXPECT_TRUE(back.ScriptEditorMaximised);
    EXPECT_EQ(read.DefaultLoadFolder, settings.DefaultLoadFolder);
    EXPECT_EQ(read.DefaultSaveFolder, settings.DefaultSaveFolder);
    // A load starts the current load folder at the saved default load folder.
    EXPECT_EQ(read.CurrentLoadFolder, settings.DefaultLoadFolder);
    EXPECT_EQ(read.RecentFiles.Item(0), "/a.cob");
}

// A value already stored keeps its place, so CLIHistory0 lists first. MRUFile3 is deleted because
// the list now holds only MRUFile0.
TEST(ZephydSettings, SaveWritesItsValuesAsTextInItsOrderAndDeletesEmptyRecentFiles)
{
    StoreSetting("MRUFile3", "/old.cob");
    StoreSetting("CLIHistory0", "kept");
    editor::ZephydSettings settings;
    editor::LoadSettings(settings, {});
    settings.RecentFiles = settings::MRUFiles();
    settings.RecentFiles.Add("/b.cob");
    editor::SaveSettings(settings);

    std::vector<std::string> names;
    for (const auto& value : Store().Values(RegistryRoot::CurrentUser, kProductKey)) {
        names.push_back(value.name);
        EXPECT_TRUE(std::holds_alternative<std::string>(value.value)) << value.name;
    }
    const std::vector<std::string> expected = {
        "CLIHistory0", "CLIAlwaysOnTop", "UseCreaturesVersion", "ScriptEditorTabSize", "ScriptEditorFontName",
        "ScriptEditorFontSize", "ScriptEditorLeft", "ScriptEditorTop", "ScriptEditorWidth", "ScriptEditorHeight",
        "ScriptEditorMaximised", "DefaultLoadFolder", "DefaultSaveFolder", "MRUFile0"};
    EXPECT_EQ(names, expected);
    // Values are written as text, so a boolean becomes "False" and the untouched left placement is
    // written as "-1".
    EXPECT_EQ(Store().GetValue(RegistryRoot::CurrentUser, kProductKey, "CLIAlwaysOnTop"),
              std::optional<platform::RegistryValue>("False"));
    EXPECT_EQ(Store().GetValue(RegistryRoot::CurrentUser, kProductKey, "ScriptEditorLeft"),
              std::optional<platform::RegistryValue>("-1"));
}

TEST(ZephydSettings, UnparsableStoredValuesReadAsTheirDefaults)
{
    // Each value is either not a number or does not fit its field: 40000 is past 16 bits and
    // 9999999999 is past 32 bits, so each reads as the field's default.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"CLIAlwaysOnTop", "maybe"},
             {"ScriptEditorTabSize", "40000"}, // past 16 bits
             {"ScriptEditorFontSize", "big"},
             {"ScriptEditorLeft", "12.5"},
             {"ScriptEditorWidth", "9999999999"},
             {"ScriptEditorMaximised", ""}})
        StoreSetting(name, value);
    editor::ZephydSettings settings;
    editor::LoadSettings(settings, {});
    const scripting::ScriptEditorSettings defaults;
    EXPECT_FALSE(settings.CLIAlwaysOnTop);
    EXPECT_EQ(settings.ScriptEditor.ScriptEditorTabSize, defaults.ScriptEditorTabSize);
    EXPECT_EQ(settings.ScriptEditor.ScriptEditorFontSize, defaults.ScriptEditorFontSize);
    EXPECT_EQ(settings.ScriptEditor.ScriptEditorLeft, defaults.ScriptEditorLeft);
    EXPECT_EQ(settings.ScriptEditor.ScriptEditorWidth, defaults.ScriptEditorWidth);
    EXPECT_FALSE(settings.ScriptEditor.ScriptEditorMaximised);
}

TEST(ZephydSettings, AGameNumberOtherThanOneOrTwoReadsAsCreatures2)
{
    const struct {
        const char* stored;
        int version;
    } cases[] = {{"1", 1}, {" 1 ", 1}, {"2", 2}, {"0", 2}, {"3", 2}, {"-1", 2}, {"one", 2}, {"", 2}};
    AddKey(RegistryRoot::LocalMachine, kCreatures1Key, {}); // only Creatures 1: a missing value would give 1
    for (const auto& test : cases) {
        StoreSetting("UseCreaturesVersion", test.stored);
        editor::ZephydSettings settings;
        editor::LoadSettings(settings, {});
        EXPECT_EQ(settings.UseCreaturesVersion, test.version) << '"' << test.stored << '"';
    }
}

TEST(ZephydSettings, GameFoldersComeFromTheWinePrefixWhenTheRegistryHasNoGameKey)
{
    const std::string prefix = testsupport::MakeSandboxFolder("wine");
    std::filesystem::create_directories(prefix + "/drive_c");
    // The section lies under Wow6432Node and differs in letter case from the key constant, so the
    // prefix lookup must accept both forms.
    testsupport::WriteSandboxFile("wine/system.reg",
                                  "WINE REGISTRY Version 2\n\n"
                                  "[Software\\\\Wow6432Node\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                                  "\"Main Directory\"=\"C:\\\\Program Files\\\\Creatures 2\\\\\"\n"
                                  "\"Sounds Directory\"=\"C:\\\\Program Files\\\\Creatures 2\\\\Sounds\\\\\"\n");
    editor::ZephydSettings settings;
    editor::LoadSettings(settings, {});
    // Expected paths are built from the canonical drive_c, so a C: path must map to that resolved
    // folder.
    const QString driveC = QString::fromStdString(std::filesystem::canonical(prefix + "/drive_c").string());
    EXPECT_FALSE(settings.Games.Creatures1Installed);
    EXPECT_TRUE(settings.Games.Creatures2Installed);
    EXPECT_EQ(settings.Games.Creatures2Directory, driveC + QStringLiteral("/Program Files/Creatures 2/"));
    EXPECT_EQ(settings.Games.Creatures2SoundsDirectory, driveC + QStringLiteral("/Program Files/Creatures 2/Sounds/"));
}

class ZephydSettingsStartCreatures1 : public testing::Test {
protected:
    void SetUp() override
    {
        // The previous starter is kept so TearDown can put it back. Each start is stored as the
        // program followed by its arguments in one list.
        previous_ = platform::SetProgramStarter(
            [this](const QString& program, const QStringList& arguments, const QString&) {
                started_.push_back(QStringList{program} + arguments);
                return startSucceeds_;
            });
        path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        // PATH points at an empty sandbox folder, so Wine is absent unless a test writes it into
        // bin.
        setenv("PATH", testsupport::MakeSandboxFolder("bin").c_str(), 1);
    }
    void TearDown() override
    {
        platform::SetProgramStarter(previous_);
        setenv("PATH", path_.c_str(), 1);
    }

    // Writes the folder as game 1's main directory and returns what the installation search then
    // finds.
    scripting::GameInstallations Creatures1In(const std::string& folder)
    {
        AddKey(RegistryRoot::LocalMachine, kCreatures1Key, {{"Main Directory", folder}});
        scripting::GameInstallations games;
        editor::FindCreaturesInstallations(games);
        return games;
    }

    std::vector<QStringList> started_;
    bool startSucceeds_ = true;
    platform::ProgramStarter previous_;
    std::string path_;
};

TEST_F(ZephydSettingsStartCreatures1, StartsTheGameWithAnArgumentVector)
{
    // The semicolon and spaces stay inside the program path as one argument, since the starter
    // gets a vector rather than a command string.
    const scripting::GameInstallations games = Creatures1In("/games/my c1; rm -rf x/");
    ASSERT_TRUE(editor::StartCreatures1(games));
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], (QStringList{QStringLiteral("/games/my c1; rm -rf x/Creatures.exe"),
                                        QStringLiteral("-embedding")}));
}

TEST_F(ZephydSettingsStartCreatures1, AnExeGoesThroughWineWhenWineIsOnThePath)
{
    const std::string wine = testsupport::WriteSandboxFile("bin/wine", "#!/bin/sh\n");
    std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
    const scripting::GameInstallations games = Creatures1In("/games/c1");
    ASSERT_TRUE(editor::StartCreatures1(games));
    ASSERT_EQ(started_.size(), 1u);
    // When Wine is found, Wine becomes the program and the game's exe path becomes its first
    // argument.
    EXPECT_EQ(started_[0], (QStringList{QString::fromStdString(wine), QStringLiteral("/games/c1/Creatures.exe"),
                                        QStringLiteral("-embedding")}));
}

TEST_F(ZephydSettingsStartCreatures1, NoCharacterOfTheFolderPicksTheProgramOrItsArguments)
{
    const std::string prefix = testsupport::MakeSandboxFolder("wine");
    std::filesystem::create_directories(prefix + "/dosdevices");
    // Any z: link left from an earlier run is removed first, since creating a link over an
    // existing one fails.
    std::filesystem::remove(prefix + "/dosdevices/z:");
    std::filesystem::create_directory_symlink("/", prefix + "/dosdevices/z:");
    testsupport::WriteSandboxFile("wine/system.reg",
                                  "WINE REGISTRY Version 2\n\n"
                                  "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                                  "\"Main Directory\"=\"Z:\\\\bin\\\\sh\\\" \\\"-c\\\" \\\"touch marker #\"\n");
    const QString hostile = QStringLiteral("/bin/sh\" \"-c\" \"touch marker #");
    scripting::GameInstallations fromPrefix;
    editor::FindCreaturesInstallations(fromPrefix);
    // Both routes, the Wine prefix and the registry key, must give the same folder text.
    const scripting::GameInstallations cases[] = {fromPrefix, Creatures1In(platform::ToUtf8(hostile))};
    for (const scripting::GameInstallations& games : cases) {
        started_.clear();
        EXPECT_EQ(games.Creatures1Directory, hostile);
        // The stored command line wraps the folder in quotes unchanged, yet the start still takes
        // the folder plus Creatures.exe as the program, so the quotes inside the folder do not
        // split it.
        EXPECT_EQ(games.Creatures1CommandLine, QLatin1Char('"') + hostile + QStringLiteral("/Creatures.exe\" -embedding"))
            << "the stored command line keeps its form";
        ASSERT_TRUE(editor::StartCreatures1(games));
        ASSERT_EQ(started_.size(), 1u);
        EXPECT_EQ(started_[0], (QStringList{hostile + QStringLiteral("/Creatures.exe"), QStringLiteral("-embedding")}));
    }
}

TEST_F(ZephydSettingsStartCreatures1, AFolderOnADriveThePrefixDoesNotMapStartsNothing)
{
    platform::MessageRecorder boxes;
    // A D: path that the prefix does not map starts nothing and names the folder in the box.
    EXPECT_FALSE(editor::StartCreatures1(Creatures1In("D:\\Creatures\\")));
    EXPECT_TRUE(started_.empty());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Creatures 1 could not be started: the folder \"D:\\Creatures\\\" could not be found.");
}

TEST_F(ZephydSettingsStartCreatures1, AFailureToStartIsShownInABox)
{
    platform::MessageRecorder boxes;
    startSucceeds_ = false;
    // The refused start returns false and shows a box that mentions the exe path.
    EXPECT_FALSE(editor::StartCreatures1(Creatures1In("/games/c1")));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("/games/c1/Creatures.exe"), std::string::npos);
}

} // namespace
