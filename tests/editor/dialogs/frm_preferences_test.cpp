/*
 * Exercises the preferences dialog against the registry store and the desktop's data and config
 * folders, checking what OK writes and what Cancel or a refused field leaves untouched. It covers
 * three areas: associations for four extensions, each written as registry class records and also
 * as a desktop entry with a mime default; per-game privilege options, read from and written to
 * per-user keys, with the patch build ID deciding which ones are enabled; and the default folders
 * and game version kept in the settings object. Open rebuilds the dialog so that it re-reads those
 * stores, and tests use this to make it see state they seeded beforehand.
 */
#include "editor/dialogs/frm_preferences.h"

#include "core/settings/file_type.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "platform/registry_store.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using editor::frmPreferences;
using platform::RegistryRoot;
using testsupport::ChildOf;

namespace {

// Per-user keys of the two games, and the local-machine key whose "Build ID" value gives the patch
// level.
const std::string kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const std::string kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";
const std::string kPatchKey = "SOFTWARE\\Millennium Interactive\\Creatures\\Patch";

platform::RegistryStore& Registry()
{
    return platform::RegistryStore::Default();
}

// Turns every outcome into one comparable string: "<missing>" when there is no value, "<number>"
// when it is not text. An empty name reads the key's default value.
std::string Value(RegistryRoot root, const std::string& key, const std::string& name = "")
{
    const auto value = Registry().GetValue(root, key, name);
    if (!value)
        return "<missing>";
    const auto* text = std::get_if<std::string>(&*value);
    return text ? *text : "<number>";
}

// The key is created before the value is set; a failed ASSERT here leaves only this helper, and
// the test goes on.
void SetValue(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value)
{
    ASSERT_TRUE(Registry().CreateKey(root, key));
    ASSERT_TRUE(Registry().SetValue(root, key, name, value));
}

// Desktop entries are looked for under the generic data location that the dialog writes to.
std::string DesktopFile(const std::string& name)
{
    return testsupport::ReadFileOrMissing(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/" + name);
}

// The mime defaults file lives under the generic config location.
std::string MimeDefaults()
{
    return testsupport::ReadFileOrMissing(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/mimeapps.list");
}

class PreferencesDialog : public testing::Test {
protected:
    PreferencesDialog() { Open(); }

    // Both association programs are built from the folder, so the paths in kRecords hold only for
    // the default "/opt/dv".
    void Open(const std::string& folder = "/opt/dv")
    {
        dialog = std::make_unique<frmPreferences>(settings, nullptr,
                                                  editor::AssociationPrograms{folder + "/zephyd", folder + "/frambly"});
        dialog->show();
    }

    QCheckBox* Box(const char* name) { return ChildOf<QCheckBox>(*dialog, name); }
    QRadioButton* Option(const char* name) { return ChildOf<QRadioButton>(*dialog, name); }
    QLineEdit* Text(const char* name) { return ChildOf<QLineEdit>(*dialog, name); }
    void Press(const char* name) { ChildOf<QPushButton>(*dialog, name)->click(); }

    // Creating the two game keys, even empty, is what enables their privilege options when the
    // dialog opens.
    void OpenWithGames()
    {
        ASSERT_TRUE(Registry().CreateKey(RegistryRoot::CurrentUser, kCreatures1Key));
        ASSERT_TRUE(Registry().CreateKey(RegistryRoot::CurrentUser, kCreatures2Key));
        Open();
    }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    editor::ZephydSettings settings;
    std::unique_ptr<frmPreferences> dialog;
};

// One expected association: the registry type name, description, icon and open command, the
// desktop entry's file name, and the Exec line it must contain.
struct Record {
    const char* extension;
    const char* typeName;
    const char* description;
    const char* icon;
    const char* command;
    const char* desktopEntry;
    const char* exec;
};

// The registry command quotes both the program and "%1", while the Exec line leaves them unquoted
// and uses %f; the first two extensions open in the first program and the sprite types in the
// second, each with its own switch.
const Record kRecords[] = {
    {"cob", "Zephyd.COB", "Creatures Object File", "/opt/dv/zephyd,0", "\"/opt/dv/zephyd\" -loadcob \"%1\"",
     "drovane-zephyd-cob.desktop", "Exec=/opt/dv/zephyd -loadcob %f\n"},
    {"rcb", "Zephyd.RCB", "Creatures Object Remover", "/opt/dv/zephyd,0", "\"/opt/dv/zephyd\" -loadcob \"%1\"",
     "drovane-zephyd-rcb.desktop", "Exec=/opt/dv/zephyd -loadcob %f\n"},
    {"spr", "Zephyd.SPR", "Creatures Sprite File", "/opt/dv/frambly,0", "\"/opt/dv/frambly\" -loadspr \"%1\"",
     "drovane-zephyd-spr.desktop", "Exec=/opt/dv/frambly -loadspr %f\n"},
    {"s16", "Zephyd.S16", "Creatures2 Sprite File", "/opt/dv/frambly,0", "\"/opt/dv/frambly\" -loads16 \"%1\"",
     "drovane-zephyd-s16.desktop", "Exec=/opt/dv/frambly -loads16 %f\n"},
};

} // namespace

TEST_F(PreferencesDialog, HasItsTabsAndCaptions)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));
    auto* tabs = ChildOf<QTabWidget>(*dialog, "tabPreferences");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("File Associations"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Cheats"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Defaults"));
    EXPECT_EQ(Box("chkS16")->text(), QStringLiteral("S16  - Creatures2 Sprite File"));
    EXPECT_EQ(Option("optC2CheatMarshwind")->text(), QStringLiteral("Marshwind7%"));
    EXPECT_EQ(ChildOf<QPushButton>(*dialog, "cmdBrowseForLoadFolder")->text(), QString(QChar(0x2026)));
    EXPECT_TRUE(ChildOf<QPushButton>(*dialog, "cmdOK")->isDefault());
}

TEST_F(PreferencesDialog, WritesTheExactRecordsInEveryPlaceAndRemovesThem)
{
    // Set All checks all four boxes, and only OK writes them.
    Press("cmdSetAll");
    Press("cmdOK");
    ASSERT_TRUE(boxes.Empty()) << boxes.Last().text;
    const RegistryRoot classes = RegistryRoot::ClassesRoot;
    for (const Record& r : kRecords) {
        SCOPED_TRACE(r.extension);
        const std::string type = r.typeName;
        EXPECT_EQ(Value(classes, std::string(".") + r.extension), type);
        EXPECT_EQ(Value(classes, type), r.description);
        EXPECT_EQ(Value(classes, type + "\\DefaultIcon"), r.icon);
        EXPECT_EQ(Value(classes, type + "\\Shell"), "Open");
        EXPECT_EQ(Value(classes, type + "\\Shell\\Open\\Command"), r.command);
        EXPECT_NE(DesktopFile(std::string("applications/") + r.desktopEntry).find(r.exec), std::string::npos);
        EXPECT_NE(MimeDefaults().find(std::string("application/x-zephyd-") + r.extension + "=" + r.desktopEntry),
                  std::string::npos);
    }
    // A fresh dialog shows every box checked, because each association now leads to this dialog's
    // own programs.
    Open();
    for (const char* box : {"chkCOB", "chkRCB", "chkSPR", "chkS16"})
        EXPECT_TRUE(Box(box)->isChecked()) << box;

    Press("cmdClearAll");
    Press("cmdOK");
    for (const Record& r : kRecords) {
        SCOPED_TRACE(r.extension);
        EXPECT_FALSE(Registry().KeyExists(classes, std::string(".") + r.extension));
        EXPECT_FALSE(Registry().KeyExists(classes, r.typeName));
        EXPECT_EQ(DesktopFile(std::string("applications/") + r.desktopEntry), "<missing>");
    }
    // Clearing leaves mimeapps.list with only its section header.
    EXPECT_EQ(MimeDefaults(), "[Default Applications]\n");
}

TEST_F(PreferencesDialog, AForeignAssociationShowsClearAndIsLeftAlone)
{
    settings::FileType other;
    other.SetExtension("cob");
    other.SetName("Other.Cob");
    other.SetDescription("Someone else's");
    other.SetDefaultIcon("other,0");
    other.AddShellCommand("open", "other %1", true);
    ASSERT_TRUE(other.Save());
    Open();
    // The .cob extension points to another type, so its box starts unchecked.
    EXPECT_FALSE(Box("chkCOB")->isChecked());

    Press("cmdOK");
    // OK without touching the box leaves the foreign records as they were.
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".cob"), "Other.Cob");
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, "Other.Cob"), "Someone else's");

    Open();
    Box("chkCOB")->setChecked(true);
    Press("cmdOK");
    // Checking the box and pressing OK takes the extension over for the editor's type.
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, ".cob"), "Zephyd.COB");
}

TEST_F(PreferencesDialog, AFailedAssociationIsReported)
{
    const std::string blocked = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
                                "/applications";
    testsupport::WriteSandboxFile("data/applications", "a file where the folder should be");
    // This confirms that the sandbox's data folder is the generic data location, so a plain file
    // now sits where the applications folder belongs and the desktop entry cannot be written.
    ASSERT_EQ(testsupport::ReadFileOrMissing(blocked), "a file where the folder should be");
    Box("chkSPR")->setChecked(true);
    Press("cmdOK");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not register the file association of \".spr\" files.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
}

TEST_F(PreferencesDialog, AProgramFolderThatIsNotUtf8IsRefusedAndNothingIsWritten)
{
    const std::string folder = "/opt/caf\xe9";
    Open(folder);
    Press("cmdSetAll");
    Press("cmdOK");
    // All four associations use the folder, so each is refused with its own box, one per extension
    // in kRecords order.
    ASSERT_EQ(boxes.Messages().size(), 4u);
    EXPECT_EQ(boxes.Messages()[0].text, "Could not register the file association of \".cob\" files for "
                                        "\"/opt/caf\xef\xbf\xbd/zephyd\": its path is not UTF-8 text, which a "
                                        "desktop entry must be.");
    EXPECT_EQ(boxes.Messages()[3].text.rfind("Could not register the file association of \".s16\" files for "
                                             "\"/opt/caf\xef\xbf\xbd/frambly\"", 0),
              0u);
    // A refused association leaves nothing behind in the registry or in the desktop folders.
    for (const Record& r : kRecords) {
        SCOPED_TRACE(r.extension);
        EXPECT_FALSE(Registry().KeyExists(RegistryRoot::ClassesRoot, std::string(".") + r.extension));
        EXPECT_FALSE(Registry().KeyExists(RegistryRoot::ClassesRoot, r.typeName));
        EXPECT_EQ(DesktopFile(std::string("applications/") + r.desktopEntry), "<missing>");
    }
    // Not even mimeapps.list is created when every association is refused.
    EXPECT_EQ(MimeDefaults(), "<missing>");
}

TEST_F(PreferencesDialog, APercentInTheProgramPathIsWrittenByTheRulesAndTheLauncherProblemSaid)
{
    Open("/opt/100%");
    Box("chkCOB")->setChecked(true);
    Press("cmdOK");
    // The registry command keeps the percent sign as it is.
    EXPECT_EQ(Value(RegistryRoot::ClassesRoot, "Zephyd.COB\\Shell\\Open\\Command"),
              "\"/opt/100%/zephyd\" -loadcob \"%1\"");
    // In the desktop entry the percent sign is doubled in the Exec line.
    EXPECT_NE(DesktopFile("applications/drovane-zephyd-cob.desktop").find("\nExec=/opt/100%%/zephyd -loadcob %f\n"),
              std::string::npos);
    // The association counts as registered; the single box only warns that the launcher cannot
    // start such a path.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Registered the file association of \".cob\" files, but the desktop's launcher "
                                 "cannot start \"/opt/100%/zephyd\": it does not find a program whose path holds "
                                 "\"%\".");
}

TEST_F(PreferencesDialog, ThePatchLevelDecidesWhichAccessCodesAreOffered)
{
    struct Case {
        const char* buildId; // nullptr: no patch value
        bool earlyCodes;
    };
    // The case without a patch value must run first, because each later case leaves its Build ID
    // behind. Without a value, or at 1.0.1 or 1.0.5, the first two codes are offered; at 1.0.2 to
    // 1.0.4 the other two are.
    for (const Case& c : {Case{nullptr, true}, Case{"1.0.1", true}, Case{"1.0.2", false}, Case{"1.0.3", false},
                          Case{"1.0.4", false}, Case{"1.0.5", true}}) {
        if (c.buildId)
            SetValue(RegistryRoot::LocalMachine, kPatchKey, "Build ID", c.buildId);
        OpenWithGames();
        SCOPED_TRACE(c.buildId ? c.buildId : "missing");
        // The none option stays enabled at every patch level once the game key exists.
        EXPECT_TRUE(Option("optC1CheatNone")->isEnabled());
        EXPECT_EQ(Option("optC1CheatVantex")->isEnabled(), c.earlyCodes);
        EXPECT_EQ(Option("optC1CheatQulmet")->isEnabled(), c.earlyCodes);
        EXPECT_EQ(Option("optC1CheatBrisal")->isEnabled(), !c.earlyCodes);
        EXPECT_EQ(Option("optC1CheatFomple")->isEnabled(), !c.earlyCodes);
    }
}

TEST_F(PreferencesDialog, AGameWithoutItsKeyHasItsOptionsOffAndNothingWritten)
{
    // With no game keys, every privilege option of both games is disabled.
    for (const char* option : {"optC1CheatNone", "optC1CheatFomple", "optC2CheatNone", "optC2CheatMarshwind"})
        EXPECT_FALSE(Option(option)->isEnabled()) << option;
    Option("optC2CheatNone")->setChecked(true);
    Press("cmdOK");
    // Choosing an option of a game that has no key writes nothing, and the key is not created for
    // it.
    EXPECT_FALSE(Registry().KeyExists(RegistryRoot::CurrentUser, kCreatures1Key));
    EXPECT_FALSE(Registry().KeyExists(RegistryRoot::CurrentUser, kCreatures2Key));
}

TEST_F(PreferencesDialog, PrivilegesAreMatchedInAnyCaseAndAChosenOneIsWrittenInItsOwn)
{
    SetValue(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges", "USER");
    SetValue(RegistryRoot::CurrentUser, kCreatures2Key, "Privileges", "Ash Lantern Fable");
    Open();
    // "USER" matches the none option even though its case differs.
    EXPECT_TRUE(Option("optC1CheatNone")->isChecked());
    EXPECT_TRUE(Option("optC2CheatLanternFable")->isChecked());
    Option("optC2CheatMarshwind")->setChecked(true);
    Press("cmdOK");
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges"), "USER") << "not chosen, not written";
    // The chosen option is written in its own spelling, not in the spelling of the value it
    // replaced.
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kCreatures2Key, "Privileges"), "marshwind7%");
}

// OK writes a privilege value only where the user chose another option: what
// the game or another instance set while the dialog was open stays, and an
// option that cannot be chosen is never written.
TEST_F(PreferencesDialog, OnlyAnOptionTheUserChoseIsWritten)
{
    struct Case {
        const char* stored;
        const char* patch;     // nullptr: none stored
        const char* chosen;    // nullptr: nothing touched
        const char* meanwhile; // set by another program while the dialog is open; nullptr: nothing
        const char* expected;
    };
    const Case cases[] = {
        {"user", nullptr, nullptr, nullptr, "user"},
        {"user", nullptr, nullptr, "vantex", "vantex"},
        {"user", nullptr, "optC1CheatNone", "qulmet", "qulmet"},
        {"user", nullptr, "optC1CheatQulmet", "vantex", "qulmet"},
        {"Vantex", "1.0.3", nullptr, nullptr, "Vantex"},
        {"Vantex", "1.0.3", "optC1CheatQulmet", nullptr, "Vantex"},
        {"Vantex", "1.0.3", "optC1CheatNone", nullptr, "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + (c.chosen ? c.chosen : "-") + " " +
                     (c.meanwhile ? c.meanwhile : "-"));
        // A Build ID is written in every case, "1.0.0" when the case has none, so no case inherits
        // the previous case's level.
        SetValue(RegistryRoot::LocalMachine, kPatchKey, "Build ID", c.patch ? c.patch : "1.0.0");
        SetValue(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges", c.stored);
        Open();
        // Checking the option that is already checked, as the third case does, counts as no
        // choice, so the value set meanwhile survives.
        if (c.chosen)
            Option(c.chosen)->setChecked(true);
        if (c.meanwhile)
            SetValue(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges", c.meanwhile);
        Press("cmdOK");
        // At patch 1.0.3 the Qulmet option is disabled, so choosing it writes nothing and "Vantex"
        // stays; choosing none writes "user".
        EXPECT_EQ(Value(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges"), c.expected);
    }
}

TEST_F(PreferencesDialog, AnUnknownOrMissingPrivilegeSelectsNothingAndWritesNothing)
{
    SetValue(RegistryRoot::CurrentUser, kCreatures2Key, "Privileges", "something else");
    ASSERT_TRUE(Registry().CreateKey(RegistryRoot::CurrentUser, kCreatures1Key));
    Open();
    // Neither an unknown value nor a missing one checks any button in the group.
    EXPECT_EQ(Option("optC1CheatNone")->group()->checkedButton(), nullptr);
    EXPECT_EQ(Option("optC2CheatNone")->group()->checkedButton(), nullptr);
    Press("cmdOK");
    // With no option chosen, OK leaves the missing value missing and the unknown text untouched.
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges"), "<missing>");
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kCreatures2Key, "Privileges"), "something else");
}

TEST_F(PreferencesDialog, FoldersAreTrimmedAndChecked)
{
    const std::string folder = testsupport::MakeSandboxFolder("cobs");
    settings.UseCreaturesVersion = 2;
    Open();
    // A box holding only spaces trims to empty, and an empty folder is accepted without a box.
    Text("txtLoadFolder")->setText(QStringLiteral("   "));
    // The spaces around a real folder are trimmed before it is checked and stored.
    Text("txtSaveFolder")->setText(QStringLiteral("  ") + QString::fromStdString(folder) + QStringLiteral(" "));
    Option("optVersionCreatures1")->setChecked(true);
    Press("cmdOK");
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(settings.DefaultLoadFolder, QString());
    EXPECT_EQ(settings.DefaultSaveFolder.toStdString(), folder);
    EXPECT_EQ(settings.UseCreaturesVersion, 1);
}

TEST_F(PreferencesDialog, ARefusedFolderWritesNothingAndCancelKeepsItSo)
{
    const std::string file = testsupport::WriteSandboxFile("a-file", "x");
    SetValue(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges", "user");
    settings.DefaultLoadFolder = QStringLiteral("/old");
    settings.UseCreaturesVersion = 2;
    Open();
    const std::string folder = testsupport::MakeSandboxFolder("cobs");
    Text("txtLoadFolder")->setText(QString::fromStdString(folder));
    // A plain file given as a folder is the field that makes OK refuse.
    Text("txtSaveFolder")->setText(QString::fromStdString(file));
    Press("cmdSetAll");
    Option("optC1CheatFomple")->setChecked(true);
    Option("optVersionCreatures1")->setChecked(true);
    Press("cmdOK");

    // Only the refused folder is reported, and the dialog stays open with focus on its box.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, file + " does not exist or is not a folder.");
    EXPECT_EQ(boxes.Last().title, "Zephyd");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), Text("txtSaveFolder"));

    // None of that OK's other changes was applied, and Cancel does not apply them either: no
    // association, the old privilege, and settings as they were.
    Press("cmdCancel");
    EXPECT_FALSE(Registry().KeyExists(RegistryRoot::ClassesRoot, ".cob"));
    EXPECT_EQ(DesktopFile("applications/drovane-zephyd-cob.desktop"), "<missing>");
    EXPECT_EQ(Value(RegistryRoot::CurrentUser, kCreatures1Key, "Privileges"), "user");
    EXPECT_EQ(settings.DefaultLoadFolder, QStringLiteral("/old"));
    EXPECT_EQ(settings.UseCreaturesVersion, 2);
}

TEST_F(PreferencesDialog, TheGameOfNewDocuments)
{
    // A version of 0 or 7 checks neither option, and OK keeps that value.
    for (const int version : {1, 2, 0, 7}) {
        settings.UseCreaturesVersion = version;
        Open();
        EXPECT_EQ(Option("optVersionCreatures1")->isChecked(), version == 1);
        EXPECT_EQ(Option("optVersionCreatures2")->isChecked(), version == 2);
        Press("cmdOK");
        EXPECT_EQ(settings.UseCreaturesVersion, version) << "no choice keeps the value";
    }
}

TEST_F(PreferencesDialog, BrowseStartsInTheBoxFolderAndTakesTheChoice)
{
    const std::string start = testsupport::MakeSandboxFolder("start");
    const std::string chosen = testsupport::MakeSandboxFolder("chosen");
    Text("txtLoadFolder")->setText(QString::fromStdString(start));
    dialogs.Cancel();
    // The folder picker opens at the folder typed in the box, and cancelling it leaves the text
    // unchanged.
    Press("cmdBrowseForLoadFolder");
    ASSERT_EQ(dialogs.Requests().size(), 1u) << "the folder picker of libcorvisk.so";
    EXPECT_EQ(dialogs.Last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Last().title, "Select default folder from which to load COBs:");
    EXPECT_EQ(dialogs.Last().fileName, start);
    EXPECT_EQ(Text("txtLoadFolder")->text().toStdString(), start);

    // A chosen folder replaces the text of the box that belongs to the button.
    dialogs.Choose(chosen);
    Press("cmdBrowseForSaveFolder");
    EXPECT_EQ(dialogs.Last().title, "Select default folder in which to save COBs:");
    EXPECT_EQ(Text("txtSaveFolder")->text().toStdString(), chosen);
}

// The dialog runs modally inside ChooseDefaultGameInPreferences, so this test needs no fixture and
// drives it from a timer.
TEST(PreferencesFirstStart, OpensOnTheDefaultsTab)
{
    editor::ZephydSettings settings;
    settings.UseCreaturesVersion = 2;
    int shownTab = -1;
    // The timer fires inside the modal loop, reads which tab is showing, picks the first version
    // and presses OK to end the loop; an ASSERT failure here returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmPreferences*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownTab = ChildOf<QTabWidget>(dialog, "tabPreferences")->currentIndex();
        ChildOf<QRadioButton>(dialog, "optVersionCreatures1")->setChecked(true);
        ChildOf<QPushButton>(dialog, "cmdOK")->click();
    });
    editor::ChooseDefaultGameInPreferences(settings);
    // The dialog opened on the defaults tab, and the choice made inside the modal loop reached the
    // settings passed in.
    EXPECT_EQ(shownTab, frmPreferences::DefaultsTab);
    EXPECT_EQ(settings.UseCreaturesVersion, 1);
}
