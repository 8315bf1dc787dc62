// The privilege values under the real Wine, in a prefix of the test's own:
// what the Preferences dialog writes is what Wine's registry holds.
#include "editor/dialogs/frm_preferences.h"

#include "message_recorder.h"
#include "platform/program_run.h"
#include "platform/wine_registry.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::RunProgram;
using testsupport::ChildOf;

namespace {

const std::string kCreatures1Key = "HKEY_CURRENT_USER\\Software\\Millennium Interactive\\Creatures\\1.0";
const std::string kCreatures2Key = "HKEY_CURRENT_USER\\Software\\Cyberlife Technology\\Creatures 2\\1.0";
const std::string kPatchKey = "HKEY_LOCAL_MACHINE\\Software\\Millennium Interactive\\Creatures\\Patch";
constexpr int kWineTimeoutMilliseconds = 180000;

// Ends the prefix's wineserver, which saves the registry files as it goes.
void EndWineServer()
{
    RunProgram({"wineserver", "-k"}, kWineTimeoutMilliseconds);
    RunProgram({"wineserver", "-w"}, kWineTimeoutMilliseconds);
}

class PreferencesUnderWineReal : public testing::Test {
protected:
    void SetUp() override
    {
        if (platform::FindProgramOnPath("wine").empty() || platform::FindProgramOnPath("wineserver").empty())
            GTEST_SKIP() << "wine is not installed";
        ::setenv("WINEDEBUG", "-all", 1);
    }
    void TearDown() override { EndWineServer(); }

    // The game makes its key at its first start.
    void MakeTheGamesKey(const std::string& privileges)
    {
        SetThroughWine(kCreatures1Key, "Privileges", privileges);
        EndWineServer();
    }

    static void SetThroughWine(const std::string& key, const std::string& name, const std::string& value)
    {
        const auto made = RunProgram({"wine", "reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"},
                                     kWineTimeoutMilliseconds);
        ASSERT_TRUE(made.succeeded) << made.output;
    }

    static std::string UserReg()
    {
        return testsupport::ReadFileOrMissing(platform::WinePrefixFolder() + "/user.reg");
    }

    void Open()
    {
        dialog = std::make_unique<editor::frmPreferences>(settings, nullptr,
                                                          editor::AssociationPrograms{"/opt/dv/zephyd", "/opt/dv/frambly"});
        dialog->show();
    }
    QRadioButton* Option(const char* name) { return ChildOf<QRadioButton>(*dialog, name); }

    platform::MessageRecorder boxes;
    editor::ZephydSettings settings;
    std::unique_ptr<editor::frmPreferences> dialog;
};

TEST_F(PreferencesUnderWineReal, OKWritesThePrivilegeIntoThePrefixWhereWineKeepsIt)
{
    MakeTheGamesKey("User");
    Open();
    ASSERT_TRUE(Option("optC1CheatNone")->isEnabled()) << Option("optC1CheatNone")->toolTip().toStdString();
    EXPECT_TRUE(Option("optC1CheatNone")->isChecked());
    // With a wineserver running, as while the game runs.
    ASSERT_TRUE(RunProgram({"wine", "reg", "query", kCreatures1Key}, kWineTimeoutMilliseconds).succeeded);
    Option("optC1CheatVantex")->setChecked(true);
    ChildOf<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;

    const auto query = RunProgram({"wine", "reg", "query", kCreatures1Key, "/v", "Privileges"}, kWineTimeoutMilliseconds);
    EXPECT_NE(query.output.find("vantex"), std::string::npos) << query.output;
    Open();
    EXPECT_TRUE(Option("optC1CheatVantex")->isChecked());

    EndWineServer();
    const std::string userReg = testsupport::ReadFileOrMissing(platform::WinePrefixFolder() + "/user.reg");
    EXPECT_NE(userReg.find("\"Privileges\"=\"vantex\""), std::string::npos) << userReg;
    Open();
    EXPECT_TRUE(Option("optC1CheatVantex")->isChecked()) << "read from the file Wine saved";
}

// Wine keeps what reg add writes in its server and saves user.reg later: a
// Zephyd started meanwhile shows what Wine holds, and its OK, touching
// nothing, does not write the file's older values back.
TEST_F(PreferencesUnderWineReal, WhileWineHoldsValuesItHasNotSavedTheyAreShownAndKept)
{
    SetThroughWine(kPatchKey, "Build ID", "1.0.3");
    SetThroughWine(kCreatures1Key, "Privileges", "user");
    SetThroughWine(kCreatures2Key, "Privileges", "marshwind7%");
    EndWineServer();
    // The choice of a Zephyd that has just closed, which its wineserver holds.
    ASSERT_TRUE(RunProgram({"wineserver", "-p"}, kWineTimeoutMilliseconds).succeeded);
    SetThroughWine(kCreatures1Key, "Privileges", "fomple");
    SetThroughWine(kCreatures2Key, "Privileges", "user");
    if (UserReg().find("\"Privileges\"=\"fomple\"") != std::string::npos)
        GTEST_SKIP() << "Wine saved user.reg at once; nothing is left to read from it that is stale";

    Open();
    EXPECT_TRUE(Option("optC1CheatFomple")->isChecked());
    EXPECT_TRUE(Option("optC2CheatNone")->isChecked());
    ChildOf<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;

    EndWineServer();
    const std::string saved = UserReg();
    EXPECT_NE(saved.find("\"Privileges\"=\"fomple\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"Privileges\"=\"marshwind7%\""), std::string::npos) << saved;
    Open();
    EXPECT_TRUE(Option("optC1CheatFomple")->isChecked());
    EXPECT_TRUE(Option("optC2CheatNone")->isChecked());
}

} // namespace
