/*
 * Tests for the preferences dialog, driven through its child widgets found by object name. Each
 * test builds a frmPreferences over the fixture's FramblySettings, sets widgets, presses OK, and
 * then checks the dialog result and which settings fields were written. Message boxes and file
 * dialogs go through recorder and answerer objects. A refusal therefore shows up as a recorded
 * message, and a Browse click takes a queued answer instead of opening a window.
 */
#include "sprite_file_editor/frm_preferences.h"

#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace frambly;
using testsupport::ChildOf;

namespace {

// The members live for the whole test, so the recorder sees every message the dialog shows and the
// settings outlive any dialog that edits them.
class Preferences : public testing::Test {
protected:
    // Clicks OK as a user would, so validation and storing run the same path as in use.
    void PressOK(frmPreferences& dialog) { ChildOf<QPushButton>(dialog, "cmdOK")->click(); }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    FramblySettings settings;
};

} // namespace

TEST_F(Preferences, ShowsTheSettingsAndStoresThemOnOK)
{
    settings.DefaultSpriteType = 2;
    settings.ThumbnailSize = 32;
    // Type 2 is shown by the S16 555 option and size 32 by the "32x32" entry; spacing was never
    // set, so its "8" is the FramblySettings default.
    frmPreferences dialog(settings, nullptr);
    EXPECT_TRUE(ChildOf<QRadioButton>(dialog, "optInsertImageBefore")->isChecked());
    EXPECT_TRUE(ChildOf<QRadioButton>(dialog, "optSpriteNumbering0")->isChecked());
    EXPECT_TRUE(ChildOf<QCheckBox>(dialog, "chkUseDefaultSpriteType")->isChecked());
    EXPECT_TRUE(ChildOf<QRadioButton>(dialog, "optDefaultTypeS16555")->isChecked());
    EXPECT_EQ(ChildOf<QComboBox>(dialog, "cboThumbnailSize")->currentText(), QStringLiteral("32x32"));
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtThumbnailSpacing")->text(), QStringLiteral("8"));

    ChildOf<QRadioButton>(dialog, "optInsertImageAfter")->setChecked(true);
    ChildOf<QRadioButton>(dialog, "optSpriteNumbering1")->setChecked(true);
    // Index 3 of the size list is the 128 entry, as the stored 128 below shows.
    ChildOf<QComboBox>(dialog, "cboThumbnailSize")->setCurrentIndex(3);
    ChildOf<QLineEdit>(dialog, "txtThumbnailSpacing")->setText(QStringLiteral("4"));
    // A folder made only of spaces is stored as an empty string, not as the spaces.
    ChildOf<QLineEdit>(dialog, "txtExportFolder")->setText(QStringLiteral("   "));
    PressOK(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.InsertImageBeforeAfter, 1);
    EXPECT_EQ(settings.SpriteNumbering, 1);
    EXPECT_EQ(settings.ThumbnailSize, 128);
    EXPECT_EQ(settings.ThumbnailSpacing, 4);
    EXPECT_EQ(settings.DefaultExportFolder, "");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Preferences, UnsetChoicesKeepTheirValues)
{
    // A value of 0 leaves both insert options unchecked and the default-type options disabled;
    // checking a disabled option from code must not change what OK stores.
    settings.InsertImageBeforeAfter = 0;
    settings.DefaultSpriteType = 0;
    frmPreferences dialog(settings, nullptr);
    EXPECT_FALSE(ChildOf<QRadioButton>(dialog, "optInsertImageBefore")->isChecked());
    EXPECT_FALSE(ChildOf<QRadioButton>(dialog, "optInsertImageAfter")->isChecked());
    EXPECT_FALSE(ChildOf<QRadioButton>(dialog, "optDefaultTypeSPR")->isEnabled());
    ChildOf<QRadioButton>(dialog, "optDefaultTypeSPR")->setChecked(true);
    PressOK(dialog);
    EXPECT_EQ(settings.InsertImageBeforeAfter, 0);
    EXPECT_EQ(settings.DefaultSpriteType, 0);

    // Unchecking and checking the box again re-enables the type options, here with type 3 stored.
    settings.DefaultSpriteType = 3;
    frmPreferences again(settings, nullptr);
    ChildOf<QCheckBox>(again, "chkUseDefaultSpriteType")->setChecked(false);
    ChildOf<QCheckBox>(again, "chkUseDefaultSpriteType")->setChecked(true);
    EXPECT_TRUE(ChildOf<QRadioButton>(again, "optDefaultTypeS16565")->isEnabled());
}

TEST_F(Preferences, RefusesAThumbnailSizeNotInTheList)
{
    settings.ThumbnailSize = 48;
    frmPreferences dialog(settings, nullptr);
    // 48 is not among the entries, so no entry is current and OK refuses with one titled message,
    // leaving the stored size as it was.
    EXPECT_EQ(ChildOf<QComboBox>(dialog, "cboThumbnailSize")->currentIndex(), -1);
    PressOK(dialog);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Please select a thumbnail size.");
    EXPECT_EQ(boxes.Last().title, "Frambly");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.ThumbnailSize, 48);
}

TEST_F(Preferences, RefusesASpacingTheGridCannotUse)
{
    // Each value is refused: negative, not a number, empty, above 32767, or not whole. A fresh
    // settings object each time shows the default 8 is kept.
    for (const char* spacing : {"-1", "abc", "", "40000", "2.5"}) {
        FramblySettings s;
        frmPreferences dialog(s, nullptr);
        ChildOf<QLineEdit>(dialog, "txtThumbnailSpacing")->setText(QString::fromLatin1(spacing));
        PressOK(dialog);
        EXPECT_EQ(boxes.Last().text, "Please enter a thumbnail spacing from 0 to 32767.") << spacing;
        EXPECT_EQ(s.ThumbnailSpacing, 8) << spacing;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << spacing;
    }
}

TEST_F(Preferences, AFolderThatIsNotOneStopsAfterTheOnesBefore)
{
    const std::string load = testsupport::MakeSandboxFolder("load");
    const std::string file = testsupport::WriteSandboxFile("file.txt", "x");
    frmPreferences dialog(settings, nullptr);
    ChildOf<QRadioButton>(dialog, "optSpriteNumbering1")->setChecked(true);
    // The load folder has spaces around it and is stored trimmed, and the numbering choice is
    // stored too; the save folder is a file, so it is not stored and the dialog stays open.
    ChildOf<QLineEdit>(dialog, "txtLoadFolder")->setText(QString::fromStdString("  " + load + " "));
    ChildOf<QLineEdit>(dialog, "txtSaveFolder")->setText(QString::fromStdString(file));
    PressOK(dialog);
    EXPECT_EQ(boxes.Last().text, file + " does not exist or is not a folder.");
    EXPECT_EQ(settings.DefaultLoadFolder, load);
    EXPECT_EQ(settings.DefaultSaveFolder, "");
    EXPECT_EQ(settings.SpriteNumbering, 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(Preferences, ImagesAndCaptionsAreNeverBothHidden)
{
    frmPreferences dialog(settings, nullptr);
    auto* images = ChildOf<QCheckBox>(dialog, "chkThumbnailShowImages");
    auto* captions = ChildOf<QCheckBox>(dialog, "chkThumbnailShowCaptions");
    // Hiding captions forces images on and locks that box, so both can never be off; showing
    // captions again unlocks it.
    captions->click();
    EXPECT_TRUE(images->isChecked());
    EXPECT_FALSE(images->isEnabled());
    captions->click();
    EXPECT_TRUE(images->isEnabled());
}

TEST_F(Preferences, BrowsePutsTheChosenFolderInItsBox)
{
    const std::string folder = testsupport::MakeSandboxFolder("picked");
    frmPreferences dialog(settings, nullptr);
    // The answerer returns this folder for the next folder dialog; after a Cancel the box keeps
    // what it already had.
    dialogs.Choose(folder);
    ChildOf<QPushButton>(dialog, "cmdBrowseForImportFolder")->click();
    EXPECT_EQ(dialogs.Last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Last().title, "Select default folder from which to import files:");
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtImportFolder")->text(), QString::fromStdString(folder));
    dialogs.Cancel();
    ChildOf<QPushButton>(dialog, "cmdBrowseForImportFolder")->click();
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtImportFolder")->text(), QString::fromStdString(folder));
}
