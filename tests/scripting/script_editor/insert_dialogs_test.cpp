/*
 * Drives the four insert dialogs through their widgets as a user would. A WhenModal action is
 * armed to run once the dialog is up, and Display then returns what the dialog would insert, or a
 * value meaning nothing. A MessageRecorder collects the boxes a dialog shows, so refusals can be
 * counted and read. The stim dialog also reads chemical names through the game installations it is
 * given, so some cases write list files into sandbox folders first.
 */
#include "scripting/script_editor/frm_attributes.h"
#include "scripting/script_editor/frm_behaviour.h"
#include "scripting/script_editor/frm_class.h"
#include "scripting/script_editor/frm_stim.h"

#include "modal_windows.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace scripting;
using testsupport::ChildOf;
using testsupport::WhenModal;

namespace {

// Clicks the named child button with the left mouse button, so its toggle and click signals fire
// as they would for a user.
void Click(QWidget* window, const char* name)
{
    QTest::mouseClick(ChildOf<QAbstractButton>(window, name), Qt::LeftButton);
}

void PressEscape(QWidget* window)
{
    QTest::keyClick(window, Qt::Key_Escape);
}

// Builds list file bytes in the layout the list reader expects: the count low byte first, then
// each name after one length byte.
std::string Names(int16_t count, std::initializer_list<const char*> names)
{
    std::string bytes{static_cast<char>(count & 0xff), static_cast<char>(count >> 8)};
    for (const char* name : names)
        bytes += static_cast<char>(std::strlen(name)) + std::string(name);
    return bytes;
}

TEST(InsertDialogsAttributes, SumsTheCheckedBits)
{
    // Bits 0, 1 and 5 are checked, so Display gives 1 + 2 + 32 = 35.
    frmAttributes dialog(nullptr, 2);
    WhenModal<frmAttributes>([](frmAttributes* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Attributes"));
        for (const char* name : {"chkAttribute0", "chkAttribute1", "chkAttribute5"})
            Click(d, name);
        Click(d, "cmdInsertAttribute");
    });
    EXPECT_EQ(dialog.Display(), 35);
}

TEST(InsertDialogsAttributes, GroundRulesFollowTheGame)
{
    // The second argument picks the game. For 1, the last two boxes are the wall and ground rules,
    // and each is disabled while the other is checked. For 2, they are plain bits with other
    // labels.
    frmAttributes c1(nullptr, 1);
    auto* wall = ChildOf<QCheckBox>(&c1, "chkAttribute6");
    auto* ground = ChildOf<QCheckBox>(&c1, "chkAttribute7");
    EXPECT_EQ(wall->text(), QStringLiteral("Wallbound"));
    EXPECT_EQ(ground->text(), QStringLiteral("Groundbound"));
    wall->setChecked(true);
    EXPECT_FALSE(ground->isEnabled());
    wall->setChecked(false);
    EXPECT_TRUE(ground->isEnabled());
    ground->setChecked(true);
    EXPECT_FALSE(wall->isEnabled());

    frmAttributes c2(nullptr, 2);
    EXPECT_EQ(ChildOf<QCheckBox>(&c2, "chkAttribute6")->text(), QStringLiteral("Can Collide"));
    EXPECT_EQ(ChildOf<QCheckBox>(&c2, "chkAttribute7")->text(), QStringLiteral("Has Gravity"));
    WhenModal<frmAttributes>([](frmAttributes* d) {
        Click(d, "chkAttribute6");
        Click(d, "chkAttribute7");
        Click(d, "cmdInsertAttribute");
    });
    // Bits 6 and 7 give 64 + 128 = 192.
    EXPECT_EQ(c2.Display(), 192);
}

TEST(InsertDialogsClass, DefaultsGiveZeroAndOutOfRangeIsRefused)
{
    platform::MessageRecorder boxes;
    frmClass dialog(nullptr);
    WhenModal<frmClass>([&boxes](frmClass* d) {
        auto* family = ChildOf<QLineEdit>(d, "txtFamilyNumber");
        // 128 is one past the family range, so the insert is refused with a box and the dialog
        // stays open for correction.
        family->setText(QStringLiteral("128"));
        Click(d, "cmdInsertClass");
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Please enter a family from 0 to 127.");
        family->setText(QStringLiteral("2"));
        ChildOf<QLineEdit>(d, "txtGenusNumber")->setText(QStringLiteral("6"));
        ChildOf<QLineEdit>(d, "txtSpeciesNumber")->setText(QStringLiteral("1"));
        Click(d, "cmdInsertClass");
    });
    // (2 << 24) + (6 << 16) + (1 << 8) = 33554432 + 393216 + 256 = 33947904. Empty boxes give 0.
    EXPECT_EQ(dialog.Display(), 33947904);

    frmClass defaults(nullptr);
    WhenModal<frmClass>([](frmClass* d) { Click(d, "cmdInsertClass"); });
    EXPECT_EQ(defaults.Display(), 0);
}

TEST(InsertDialogs, NumberBoxesTakeDigitsOnlyAlsoWhenPasted)
{
    frmClass dialog(nullptr);
    auto* family = ChildOf<QLineEdit>(&dialog, "txtFamilyNumber");
    family->clear();
    // A paste holding anything but digits is dropped whole. Typed keys are filtered one by one, so
    // only "4" of "4a-." gets in, and a later paste of "12" appends to it.
    QApplication::clipboard()->setText(QStringLiteral("1, kill targ"));
    family->paste();
    EXPECT_EQ(family->text(), QString());
    QTest::keyClicks(family, QStringLiteral("4a-."));
    EXPECT_EQ(family->text(), QStringLiteral("4"));
    QApplication::clipboard()->setText(QStringLiteral("12"));
    family->paste();
    EXPECT_EQ(family->text(), QStringLiteral("412"));
}

TEST(InsertDialogsBehaviour, GivesClickIndexAndTouchBits)
{
    frmBehaviour dialog(nullptr);
    // The first click option starts checked, so an untouched dialog still gives a click index.
    EXPECT_TRUE(ChildOf<QRadioButton>(&dialog, "optClicks0")->isChecked());
    EXPECT_EQ(ChildOf<QRadioButton>(&dialog, "optClicks3")->toolTip(),
              QStringLiteral("First click activates, second deactivates"));
    WhenModal<frmBehaviour>([](frmBehaviour* d) {
        Click(d, "optClicks3");
        Click(d, "chkTouch0");
        Click(d, "chkTouch4");
        Click(d, "cmdInsert");
    });
    // Click index 3 and touch bits 0 and 4 give 3 and 1 + 16 = 17. The outputs start at -1 so that
    // a write can be seen.
    int16_t click = -1, touch = -1;
    ASSERT_TRUE(dialog.Display(click, touch));
    EXPECT_EQ(click, 3);
    EXPECT_EQ(touch, 17);
}

TEST(InsertDialogs, EscapeInsertsNothing)
{
    // Escape or closing gives -1 from the number dialogs and an empty string from the stim dialog.
    // The behaviour dialog returns false and leaves both outputs as they were, even with a box
    // already ticked.
    frmAttributes attributes(nullptr, 2);
    WhenModal<frmAttributes>([](frmAttributes* d) { PressEscape(d); });
    EXPECT_EQ(attributes.Display(), -1);

    frmClass classes(nullptr);
    WhenModal<frmClass>([](frmClass* d) { d->close(); });
    EXPECT_EQ(classes.Display(), -1);

    frmBehaviour behaviour(nullptr);
    WhenModal<frmBehaviour>([](frmBehaviour* d) {
        Click(d, "chkTouch1");
        PressEscape(d);
    });
    int16_t click = 9, touch = 9;
    EXPECT_FALSE(behaviour.Display(click, touch));
    EXPECT_EQ(click, 9);
    EXPECT_EQ(touch, 9);

    platform::MessageRecorder boxes;
    GameInstallations none;
    frmStim stim(nullptr, 2, none);
    WhenModal<frmStim>([](frmStim* d) { PressEscape(d); });
    EXPECT_EQ(stim.Display(), QString());
}

TEST(InsertDialogsStim, WantsATargetForWritAndBuildsTheCommand)
{
    platform::MessageRecorder boxes;
    GameInstallations none;
    frmStim dialog(nullptr, 2, none);
    // With no game installed, no list file is read. Each chemical box lists the numbers 0 to 255,
    // and the switch to the other game's names shows part-checked and disabled.
    EXPECT_TRUE(boxes.Empty()) << "no game, no list file read";
    auto* chemicals = ChildOf<QComboBox>(&dialog, "cboChemical0");
    EXPECT_EQ(chemicals->count(), 256);
    EXPECT_EQ(chemicals->itemText(255), QStringLiteral("255"));
    EXPECT_EQ(ChildOf<QCheckBox>(&dialog, "chkC2Chemicals")->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(ChildOf<QCheckBox>(&dialog, "chkC2Chemicals")->isEnabled());

    WhenModal<frmStim>([&boxes](frmStim* d) {
        // The target box starts empty, and a writ needs one, so the first insert is refused and
        // the dialog stays.
        Click(d, "cmdInsert");
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Please enter a valid target.");
        EXPECT_TRUE(d->isVisible());
        ChildOf<QComboBox>(d, "cboTarget")->setEditText(QStringLiteral("norn"));
        ChildOf<QLineEdit>(d, "txtSignificance")->clear();
        ChildOf<QComboBox>(d, "cboChemical2")->setCurrentIndex(36);
        ChildOf<QLineEdit>(d, "txtAmount2")->setText(QStringLiteral("80"));
        Click(d, "cmdInsert");
        EXPECT_EQ(ChildOf<QLineEdit>(d, "txtSignificance")->text(), QStringLiteral("0"));
    });
    // The command is the range, the target for writ, then significance, input and intensity, then
    // four chemical and amount pairs. The emptied significance reads as 0 and is written back into
    // its box. Chemical 36 at 80 fills the third pair.
    EXPECT_EQ(dialog.Display(), QStringLiteral("stim writ norn 0 255 0 0 0 0 0 0 36 80 0 0"));
}

TEST(InsertDialogsStim, RangesOtherThanWritLeaveTheTargetOut)
{
    platform::MessageRecorder boxes;
    GameInstallations none;
    frmStim dialog(nullptr, 1, none);
    WhenModal<frmStim>([](frmStim* d) {
        auto* target = ChildOf<QComboBox>(d, "cboTarget");
        target->setEditText(QStringLiteral("norn"));
        // Choosing tact disables the target box, so the typed target is left out. The 10 is the
        // significance the dialog starts with.
        ChildOf<QComboBox>(d, "cboRange")->setCurrentText(QStringLiteral("tact"));
        EXPECT_FALSE(target->isEnabled());
        Click(d, "cmdInsert");
    });
    EXPECT_EQ(dialog.Display(), QStringLiteral("stim tact 10 255 0 0 0 0 0 0 0 0 0 0"));
}

TEST(InsertDialogsStim, ChemicalNamesComeFromTheDocumentsGame)
{
    platform::MessageRecorder boxes;
    GameInstallations games;
    games.Creatures1Installed = true;
    games.Creatures1Directory = QString::fromStdString(testsupport::MakeSandboxFolder("c1"));
    games.Creatures2Installed = true;
    games.Creatures2Directory = QString::fromStdString(testsupport::MakeSandboxFolder("c2"));
    // Each game folder gets its own list, with the file name in a different case. The document's
    // game decides which list is read, and the check box swaps to the other game's list.
    testsupport::WriteSandboxFile("c1/allchemicals.str", Names(3, {"ATP", "", "Glucose"}));
    testsupport::WriteSandboxFile("c2/ALLCHEMICALS.STR", Names(1, {"Alcohol"}));

    frmStim c1(nullptr, 1, games);
    auto* check = ChildOf<QCheckBox>(&c1, "chkC2Chemicals");
    auto* list = ChildOf<QComboBox>(&c1, "cboChemical3");
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    EXPECT_TRUE(check->isEnabled());
    ASSERT_EQ(list->count(), 3);
    // Items read as the index, " - ", then the name. An empty name shows as "(Empty)".
    EXPECT_EQ(list->itemText(0), QStringLiteral("0 - ATP"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("1 - (Empty)"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("2 - Glucose"));

    list->setCurrentIndex(2);
    check->click();
    EXPECT_EQ(check->checkState(), Qt::Checked);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("0 - Alcohol"));
    // Index 2 does not exist in the one-name list, so the selection falls back to 0. Swapping back
    // restores all three names.
    EXPECT_EQ(list->currentIndex(), 0);
    check->click();
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(boxes.Empty());

    // A document of neither game keeps the names read last.
    frmStim neither(nullptr, 0, games);
    EXPECT_EQ(ChildOf<QComboBox>(&neither, "cboChemical0")->count(), 3);
}

TEST(InsertDialogsStim, AMissingListFileShowsNumbers)
{
    platform::MessageRecorder boxes;
    GameInstallations games;
    // Only the second game is set up, and its folder holds no list file. The dialog shows one box
    // beginning with the load failure and falls back to 256 numbers.
    games.Creatures2Installed = true;
    games.Creatures2Directory = QString::fromStdString(testsupport::MakeSandboxFolder("c2"));
    frmStim dialog(nullptr, 2, games);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text.rfind("Could not load chemical list from '", 0), 0u);
    EXPECT_EQ(ChildOf<QComboBox>(&dialog, "cboChemical1")->count(), 256);
}

} // namespace
