/*
 * Exercises the export dialog on its own: the fixture puts a prefix into the start choices, loads
 * them into the controls and shows the dialog. The tests check which naming controls are enabled
 * for each option, padding choice and file type. They also check that the number boxes keep only
 * digits, that Display hands back the choices on Export and leaves them alone on Cancel, how
 * Browse picks its starting folder, and that no caption is cut short.
 */
#include "sprite_file_editor/frm_export.h"

#include "file_dialog_answerer.h"
#include "test_sandbox.h"
#include "window_child.h"
#include "window_shot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace frambly;
using testsupport::ChildOf;

namespace {

class ExportDialog : public testing::Test {
protected:
    ExportDialog() : dialog(nullptr)
    {
        // Only the prefix differs from the defaults, so it is the one start value that shows up in
        // txtPrefix.
        start.sPrefix = "/tmp/Export";
        dialog.ShowChoices(start);
        dialog.show();
    }

    // The named child must exist.
    bool Enabled(const char* name) { return ChildOf<QWidget>(dialog, name)->isEnabled(); }

    ExportChoices start;
    frmExport dialog;
};

} // namespace

TEST_F(ExportDialog, OpensWithTheStartValuesAndTheNamingControlsGreyed)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(ChildOf<QComboBox>(dialog, "cboFileType")->currentText(), QStringLiteral("Windows Bitmap"));
    EXPECT_EQ(ChildOf<QComboBox>(dialog, "cboFileType")->count(), 4);
    EXPECT_TRUE(ChildOf<QRadioButton>(dialog, "optAskForFilename")->isChecked());
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtPrefix")->text(), QStringLiteral("/tmp/Export"));
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtStartSuffixAt")->text(), QStringLiteral("0"));
    EXPECT_FALSE(ChildOf<QCheckBox>(dialog, "chkPadWithZeros")->isChecked());
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtHowManyZeroes")->text(), QStringLiteral("3"));
    EXPECT_TRUE(ChildOf<QPushButton>(dialog, "cmdExport")->isDefault());
    for (const char* name : {"lblPrefix", "txtPrefix", "cmdBrowsePrefix", "lblStartSuffixAt", "txtStartSuffixAt",
                             "chkPadWithZeros", "lblHowManyZeroes", "txtHowManyZeroes"})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_TRUE(Enabled("optAutmaticallyName"));
}

TEST_F(ExportDialog, NamingControlsFollowTheOptionThePaddingAndTheType)
{
    ChildOf<QRadioButton>(dialog, "optAutmaticallyName")->click();
    for (const char* name : {"lblPrefix", "txtPrefix", "cmdBrowsePrefix", "txtStartSuffixAt", "chkPadWithZeros"})
        EXPECT_TRUE(Enabled(name)) << name;
    // The count of zeros stays greyed until padding is checked.
    EXPECT_FALSE(Enabled("txtHowManyZeroes"));

    ChildOf<QCheckBox>(dialog, "chkPadWithZeros")->click();
    EXPECT_TRUE(Enabled("lblHowManyZeroes"));
    EXPECT_TRUE(Enabled("txtHowManyZeroes"));
    EXPECT_EQ(dialog.focusWidget(), ChildOf<QLineEdit>(dialog, "txtHowManyZeroes"));

    // File type index 2 greys the whole naming frame. Going back to index 0 restores it with
    // padding still checked, so the count box is enabled again.
    ChildOf<QComboBox>(dialog, "cboFileType")->setCurrentIndex(2);
    EXPECT_FALSE(Enabled("fraFileNaming"));
    EXPECT_FALSE(Enabled("optAskForFilename"));
    EXPECT_FALSE(Enabled("txtPrefix"));
    ChildOf<QComboBox>(dialog, "cboFileType")->setCurrentIndex(0);
    EXPECT_TRUE(Enabled("txtPrefix"));
    EXPECT_TRUE(Enabled("txtHowManyZeroes"));
}

TEST_F(ExportDialog, NumberBoxesTakeDigitsOnly)
{
    ChildOf<QRadioButton>(dialog, "optAutmaticallyName")->click();
    QLineEdit* start = ChildOf<QLineEdit>(dialog, "txtStartSuffixAt");
    start->clear();
    // Of 1-a2.5 only the digits get through, leaving 125.
    QTest::keyClicks(start, QStringLiteral("1-a2.5"));
    EXPECT_EQ(start->text(), QStringLiteral("125"));
    EXPECT_EQ(dialog.ReadChoices().nStartSuffixAt, 125);
}

TEST_F(ExportDialog, ExportGivesTheChoicesAndCancelKeepsThem)
{
    ExportChoices choices = start;
    // The modal Display below runs its own event loop; this zero-delay timer fires inside it to
    // fill the controls and press Export.
    QTimer::singleShot(0, [this] {
        ChildOf<QRadioButton>(dialog, "optAutmaticallyName")->click();
        ChildOf<QLineEdit>(dialog, "txtPrefix")->setText(QStringLiteral("/out/Walk"));
        ChildOf<QLineEdit>(dialog, "txtStartSuffixAt")->setText(QStringLiteral("1"));
        ChildOf<QCheckBox>(dialog, "chkPadWithZeros")->click();
        ChildOf<QLineEdit>(dialog, "txtHowManyZeroes")->setText(QStringLiteral("4"));
        ChildOf<QPushButton>(dialog, "cmdExport")->click();
    });
    ASSERT_TRUE(dialog.Display(choices));
    EXPECT_EQ(choices.nFileType, 0);
    // The automatic naming option reads back as 2.
    EXPECT_EQ(choices.nOption, 2);
    EXPECT_EQ(choices.sPrefix, "/out/Walk");
    EXPECT_EQ(choices.nStartSuffixAt, 1);
    EXPECT_TRUE(choices.bPadWithZeroes);
    EXPECT_EQ(choices.nHowManyZeros, 4);

    ExportChoices kept = start;
    // The file type changes before Escape, yet the choices passed in keep their start values.
    QTimer::singleShot(0, [this] {
        ChildOf<QComboBox>(dialog, "cboFileType")->setCurrentIndex(3);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Display(kept));
    EXPECT_EQ(kept.nFileType, 0);
    EXPECT_EQ(kept.sPrefix, "/tmp/Export");
}

TEST_F(ExportDialog, BrowseStartsInAFolderPrefixOrProposesThePrefix)
{
    platform::FileDialogAnswerer dialogs;
    ChildOf<QRadioButton>(dialog, "optAutmaticallyName")->click();
    const std::string folder = testsupport::MakeSandboxFolder("Out");
    ChildOf<QLineEdit>(dialog, "txtPrefix")->setText(QString::fromStdString(folder));
    // With a folder as the prefix, Browse opens in that folder and proposes no file name.
    dialogs.Choose(folder + "/Walk");
    ChildOf<QPushButton>(dialog, "cmdBrowsePrefix")->click();
    EXPECT_EQ(dialogs.Last().title, "Browse for export prefix...");
    EXPECT_EQ(dialogs.Last().initialFolder, folder);
    EXPECT_EQ(dialogs.Last().fileName, "");
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtPrefix")->text().toStdString(), folder + "/Walk");

    // The prefix is now a file path, so the next Browse proposes it as the file name, and the
    // cancelled dialog leaves the text as it was.
    dialogs.Cancel();
    ChildOf<QPushButton>(dialog, "cmdBrowsePrefix")->click();
    EXPECT_EQ(dialogs.Last().fileName, folder + "/Walk");
    EXPECT_EQ(ChildOf<QLineEdit>(dialog, "txtPrefix")->text().toStdString(), folder + "/Walk");
}

TEST_F(ExportDialog, ShowsEveryCaptionWhole)
{
    dialog.adjustSize();
    testsupport::SaveShotIfAsked(dialog.grab(), "frambly-export.png");
    // Every label and button must be at least as wide as its size hint, or its caption would be
    // cut short.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        // The browse button is a small square that shows only an ellipsis.
        if (control->objectName() == QStringLiteral("cmdBrowsePrefix"))
            continue;
        if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
        }
    }
}
