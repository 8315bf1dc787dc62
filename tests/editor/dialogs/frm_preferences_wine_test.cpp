// The privilege values of games that run under Wine: read from the prefix's
// user.reg, written through Wine's reg program. A script named "wine" on the
// PATH stands in for Wine and logs the arguments it was given.
#include "editor/dialogs/frm_preferences.h"

#include "message_recorder.h"
#include "platform/qt/program_wait.h"
#include "platform/registry_store.h"
#include "exported_registry_file.h"
#include "stand_in_wine_server.h"
#include "test_sandbox.h"
#include "window_shot.h"
#include "window_child.h"

#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>

using editor::frmPreferences;
using platform::RegistryRoot;
using testsupport::ChildOf;
using testsupport::ExportedRegistryFile;

namespace {

// Each test gets a sandbox prefix folder named "wine". Its system.reg sets the Creatures 1 patch
// build to 1.0.3. Its user.reg sets the Creatures 1 privilege to "USER" and holds no Creatures 2
// key. The dialog takes this folder as the prefix, as the reason text checked in
// EveryDisabledOptionSaysWhy shows.
class PreferencesWine : public testing::Test {
protected:
    PreferencesWine()
    {
        testsupport::MakeSandboxFolder("wine");
        // Key names in Wine's files double each backslash. Build 1.0.3 decides which access codes
        // are on: Vantex works only before 1.0.2 and Brisal only from 1.0.2 to 1.0.4, so Vantex is
        // off and Brisal is on.
        testsupport::WriteSandboxFile("wine/system.reg",
                                      "WINE REGISTRY Version 2\n\n"
                                      "[Software\\\\Millennium Interactive\\\\Creatures\\\\Patch] 1\n"
                                      "\"Build ID\"=\"1.0.3\"\n");
        // The value is stored in upper case, yet the tests find optC1CheatNone checked, so the
        // stored value is matched without regard to case.
        testsupport::WriteSandboxFile("wine/user.reg",
                                      "WINE REGISTRY Version 2\n\n"
                                      "[Software\\\\Millennium Interactive\\\\Creatures\\\\1.0] 1\n"
                                      "\"Privileges\"=\"USER\"\n");
        // getenv returns null where PATH is unset; an empty string is kept then, so the destructor
        // always has a value to set back.
        path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    }
    // Tests replace PATH with sandbox folders; setting it back keeps that from reaching later
    // tests.
    ~PreferencesWine() override { ::setenv("PATH", path_.c_str(), 1); }

    // A wine of the test's own on the PATH, ending with exitCode; with
    // waitForRelease, only once ReleasePath() is there (or after ten seconds).
    void PutWineOnThePath(int exitCode = 0, bool waitForRelease = false)
    {
        const std::string folder = testsupport::MakeSandboxFolder("bin");
        // This polls every 0.05 seconds at most 200 times, which gives the ten seconds.
        const std::string wait = "i=0; while [ ! -e '" + ReleasePath() +
                                 "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n";
        // The script sets its own PATH because the test's PATH holds only the bin folder, and
        // printf, tr, cp and sleep must still be found. Each call appends its arguments, each in
        // brackets, then a newline to the log: one line per call, such as "[reg][add][...][/f]". A
        // failing exit also prints Wine's refusal on stderr.
        const std::string wine = testsupport::WriteSandboxFile(
            "bin/wine", "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '" + LogPath() +
                            "'; done\necho >> '" + LogPath() + "'\n" + ExportAnswer() +
                            (waitForRelease ? wait : std::string()) +
                            (exitCode == 0 ? std::string() : "echo 'ERROR: Access is denied.' >&2\n") + "exit " +
                            std::to_string(exitCode) + "\n");
        ::chmod(wine.c_str(), 0700);
        ::setenv("PATH", folder.c_str(), 1);
    }
    // With an empty folder as the whole PATH, no program named wine can be found, so the dialog
    // cannot run Wine's reg program.
    void TakeWineOffThePath() { ::setenv("PATH", testsupport::MakeSandboxFolder("empty").c_str(), 1); }

    std::string LogPath() const { return testsupport::SandboxPath("wine.log"); }
    std::string ReleasePath() const { return testsupport::SandboxPath("release"); }
    // What "reg export" of the test's wine writes, once the test wrote it.
    std::string ExportedPath() const { return testsupport::SandboxPath("exported.reg"); }
    std::string ExportAnswer() const
    {
        return "if [ \"$2\" = export ] && [ -e '" + ExportedPath() +
               "' ]; then t=$(printf '%s' \"$4\" | tr '\\\\' '/'); cp '" + ExportedPath() +
               "' \"${t#//?/unix}\"; fi\n";
    }

    // Each call builds a new dialog in place of the old one, so it reads the prefix afresh; tests
    // reopen it to see what a write left behind.
    void Open()
    {
        dialog = std::make_unique<frmPreferences>(settings, nullptr,
                                                  editor::AssociationPrograms{"/opt/dv/zephyd", "/opt/dv/frambly"});
        dialog->show();
    }
    QRadioButton* Option(const char* name) { return ChildOf<QRadioButton>(*dialog, name); }

    // PATH as it was when the fixture was made.
    std::string path_;
    // The tests read the dialog's message boxes from here.
    platform::MessageRecorder boxes;
    editor::ZephydSettings settings;
    std::unique_ptr<frmPreferences> dialog;
};

TEST_F(PreferencesWine, TheValueIsReadFromThePrefixAndWrittenThroughWinesRegProgram)
{
    PutWineOnThePath();
    Open();
    // "USER" in user.reg is shown as the None option.
    EXPECT_TRUE(Option("optC1CheatNone")->isChecked());
    EXPECT_TRUE(Option("optC1CheatNone")->isEnabled());
    EXPECT_FALSE(Option("optC1CheatVantex")->isEnabled()) << "the patch level comes from the prefix too";
    EXPECT_TRUE(Option("optC1CheatBrisal")->isEnabled());
    Option("optC1CheatBrisal")->setChecked(true);
    ChildOf<QPushButton>(*dialog, "cmdOK")->click();

    EXPECT_TRUE(boxes.Empty());
    // The only call is an add to the Creatures 1 key, whose path reads SOFTWARE in upper case; /f
    // lets reg overwrite the value without asking.
    EXPECT_EQ(testsupport::ReadFileOrMissing(LogPath()),
              "[reg][add][HKEY_CURRENT_USER\\SOFTWARE\\Millennium Interactive\\Creatures\\1.0][/v][Privileges]"
              "[/t][REG_SZ][/d][brisal][/f]\n");
    EXPECT_TRUE(platform::RegistryStore::Default().SubKeyNames(RegistryRoot::CurrentUser, "").empty())
        << "nothing lands in the tool set's own registry";
    // Wine saves its file in its own time; the value written is read back meanwhile.
    Open();
    // The script changed no file, so user.reg still says USER; Brisal being checked shows the
    // dialog keeps the value it wrote.
    EXPECT_TRUE(Option("optC1CheatBrisal")->isChecked());
}

TEST_F(PreferencesWine, AWriteThatWineRefusesIsReported)
{
    // Exit code 1, with the refusal printed on stderr.
    PutWineOnThePath(1);
    Open();
    Option("optC1CheatFomple")->setChecked(true);
    // Stderr is captured around the click only, so the check below sees what was printed while
    // wine ran.
    testing::internal::CaptureStderr();
    ChildOf<QPushButton>(*dialog, "cmdOK")->click();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The failure is reported exactly once, naming the game.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not write the privilege setting of Creatures 1.");
    EXPECT_NE(errors.find("ERROR: Access is denied."), std::string::npos) << errors;
    Open();
    // The refused value is not kept: the reopened dialog shows the stored None again.
    EXPECT_TRUE(Option("optC1CheatNone")->isChecked());
}

// Wine's reg program takes seconds: OK runs it only for a value the user
// changed, and never where the options are off because it cannot run.
TEST_F(PreferencesWine, AnOKThatChangesNothingRunsNoWineAndSaysNothing)
{
    // Both rounds share one sandbox, so the log checked in the second round would still hold any
    // call made in the first.
    for (const bool wineOnThePath : {true, false}) {
        SCOPED_TRACE(wineOnThePath ? "wine on the PATH" : "no wine");
        if (wineOnThePath)
            PutWineOnThePath();
        else
            TakeWineOffThePath();
        Open();
        ASSERT_TRUE(Option("optC1CheatNone")->isChecked());
        // The options are enabled only where wine can be run.
        ASSERT_EQ(Option("optC1CheatFomple")->isEnabled(), wineOnThePath);
        if (!wineOnThePath)
            Option("optC1CheatFomple")->setChecked(true); // not by the user: it is off
        ChildOf<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
        // "<missing>" means the script never ran at all, not even for an export to read the
        // values.
        EXPECT_EQ(testsupport::ReadFileOrMissing(LogPath()), "<missing>");
    }
}

// Counts the paintings of one control.
class PaintCounter : public QObject {
public:
    // Registers itself as an event filter of the widget; count rises by one for each Paint event
    // the widget receives.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paints included, go on to the widget.
        return false;
    }
};

TEST_F(PreferencesWine, WhileWineWritesTheWindowRepaintsAndSaysItIsWriting)
{
    // After logging, the script holds until the release file appears.
    PutWineOnThePath(0, true);
    // Paired with StopRepaintingWhileProgramsRun after the click, so the setting does not outlast
    // this test.
    platform::RepaintWhileProgramsRun();
    Open();
    auto* note = ChildOf<QLabel>(*dialog, "lblWriting");
    EXPECT_FALSE(note->isVisible());
    // Counting starts here, so any paint it sees was made after Open.
    PaintCounter painted(note);
    Option("optC1CheatBrisal")->setChecked(true);
    bool sawTheNote = false;
    bool okWasOff = false;
    // Runs while OK waits for wine, once the note has been painted; then lets wine end.
    std::function<void()> whileWriting = [&] {
        // Until a paint is seen, this re-arms itself every 10 ms; these timers firing at all shows
        // the event loop runs during the click's wait. If the note is never painted, the script
        // ends on its own after ten seconds and sawTheNote stays false.
        if (painted.count == 0) {
            QTimer::singleShot(10, whileWriting);
            return;
        }
        sawTheNote = note->isVisible();
        okWasOff = !ChildOf<QPushButton>(*dialog, "cmdOK")->isEnabled();
        // Writing the release file lets the waiting script go on to its exit.
        testsupport::WriteSandboxFile("release", "");
    };
    // Queued before the click, this can only run inside the click's wait, since the click returns
    // only after wine ends.
    QTimer::singleShot(0, whileWriting);
    ChildOf<QPushButton>(*dialog, "cmdOK")->click();
    platform::StopRepaintingWhileProgramsRun();

    EXPECT_TRUE(sawTheNote) << "the note was not painted while wine ran";
    EXPECT_EQ(note->text(), QStringLiteral("Writing the privilege settings, please wait..."));
    EXPECT_TRUE(okWasOff);
    // The note is hidden again once the write is done.
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(boxes.Empty());
    EXPECT_NE(testsupport::ReadFileOrMissing(LogPath()).find("[/d][brisal]"), std::string::npos);
}

// Wine writes user.reg in its own time: while the prefix's server runs, the
// values shown are the ones Wine holds, and OK does not write them back.
TEST_F(PreferencesWine, WhileThePrefixsServerRunsTheValuesShownAreThoseWineHolds)
{
    // The file the script's export copies into place. It holds fomple, while user.reg still says
    // USER.
    testsupport::WriteSandboxFile(
        "exported.reg",
        ExportedRegistryFile(u"Windows Registry Editor Version 5.00\r\n\r\n"
                             u"[HKEY_CURRENT_USER\\Software\\Millennium Interactive\\Creatures\\1.0]\r\n"
                             u"\"Privileges\"=\"fomple\"\r\n"));
    PutWineOnThePath();
    // While server lives, the prefix's server counts as running. So the dialog asks wine to export
    // HKEY_CURRENT_USER\Software instead of reading user.reg.
    testsupport::StandInWineServer server(testsupport::SandboxPath("wine"));
    Open();
    EXPECT_TRUE(Option("optC1CheatFomple")->isChecked());
    ChildOf<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    const std::string asked = testsupport::ReadFileOrMissing(LogPath());
    // The export is the first call in the log.
    EXPECT_EQ(asked.find("[reg][export][HKEY_CURRENT_USER\\Software]"), 0u) << asked;
    // The shown value was not changed, so OK does not write the exported value back.
    EXPECT_EQ(asked.find("[add]"), std::string::npos) << asked;

    // Once the server is stopped, the dialog reads user.reg again.
    server.Stop();
    Open();
    EXPECT_TRUE(Option("optC1CheatNone")->isChecked()) << "with no server, user.reg is what Wine holds";
}

TEST_F(PreferencesWine, EveryDisabledOptionSaysWhy)
{
    TakeWineOffThePath();
    Open();
    // The reason names the prefix folder the fixture made.
    const std::string prefix = testsupport::SandboxPath("wine");
    const QString cannotWrite = QString::fromStdString(
        "The privilege value cannot be written: the key is in the Wine prefix '" + prefix +
        "', and Wine's reg program, which writes into it, cannot be run: \"wine\" is not on the PATH.");
    // All three Creatures 1 options give the same reason when wine cannot run. That includes
    // Vantex, which the patch level would also rule out.
    for (const char* name : {"optC1CheatNone", "optC1CheatVantex", "optC1CheatFomple"}) {
        EXPECT_FALSE(Option(name)->isEnabled()) << name;
        EXPECT_EQ(Option(name)->toolTip(), cannotWrite) << name;
    }
    EXPECT_TRUE(Option("optC1CheatNone")->isChecked()) << "what is stored is still shown";
    // The Creatures 2 options are off for a reason of their own: the fixture's user.reg has no
    // Creatures 2 key.
    const QString noKey = QStringLiteral("Creatures 2 keeps no settings for this user: the key "
                                         "HKEY_CURRENT_USER\\SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0 is "
                                         "missing.");
    for (const char* name : {"optC2CheatNone", "optC2CheatMarshwind"}) {
        EXPECT_FALSE(Option(name)->isEnabled()) << name;
        EXPECT_EQ(Option(name)->toolTip(), noKey) << name;
    }

    PutWineOnThePath();
    Open();
    // The cheats tab is made current so the saved picture shows these options.
    ChildOf<QTabWidget>(*dialog, "tabPreferences")->setCurrentIndex(frmPreferences::CheatsTab);
    testsupport::SaveShotIfAsked(dialog->grab(), "preferences_cheats_under_wine.png");
    // With wine on the PATH, the patch rule is the reason left for Vantex.
    EXPECT_EQ(Option("optC1CheatVantex")->toolTip(),
              QStringLiteral("This access code works only before Creatures 1 patch 1.0.2; the game is at patch "
                             "1.0.3."));
    // An enabled option carries no tooltip.
    EXPECT_TRUE(Option("optC1CheatBrisal")->toolTip().isEmpty());
    ChildOf<QPushButton>(*dialog, "cmdCancel")->click();
    // Cancel ran no wine, so the log was never made.
    EXPECT_EQ(testsupport::ReadFileOrMissing(LogPath()), "<missing>") << "Cancel writes nothing";
}

// The reasons hold what the prefix holds, which may look like markup.
TEST_F(PreferencesWine, AReasonIsShownAsItStandsWhateverThePrefixHolds)
{
    // The build ID holds a tag and an entity, which Qt would render if the tooltip were taken as
    // rich text.
    testsupport::WriteSandboxFile("wine/system.reg",
                                  "WINE REGISTRY Version 2\n\n"
                                  "[Software\\\\Millennium Interactive\\\\Creatures\\\\Patch] 1\n"
                                  "\"Build ID\"=\"<b>1.0.9</b> &amp;\"\n");
    PutWineOnThePath();
    Open();
    // Brisal is off for this build.
    ASSERT_FALSE(Option("optC1CheatBrisal")->isEnabled());
    const QString tip = Option("optC1CheatBrisal")->toolTip();
    // Renders the tooltip the way Qt would choose: as HTML where mightBeRichText says so,
    // otherwise as plain text. Either way, the reader must see the build ID with its tag and
    // entity unchanged.
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    EXPECT_EQ(shown.toPlainText().toStdString(),
              "This access code works only with Creatures 1 patches 1.0.2 to 1.0.4; the game is at patch "
              "<b>1.0.9</b> &amp;.");
}

} // namespace
