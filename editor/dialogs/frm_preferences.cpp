/*
 * Shows and writes the editor's preferences in one modal dialog with three tabs: shell file
 * associations for four file types, each game's privilege value in the user's registry, and the
 * default folders and game. The constructor builds every control and then loads the current state
 * from the file-type store, the registry and the ZephydSettings it was given. OK checks the
 * folders first, then applies associations, privileges and defaults in that order before
 * accepting. A privilege is written only when its option differs from the one shown at load, and
 * closeEvent ignores close requests while that write runs.
 */
#include "frm_preferences.h"

#include "core/settings/file_type.h"
#include "core/settings/registry_key.h"
#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/qt/desktop_association.h"
#include "platform/qt/text_codec.h"
#include "utility/corvisk_binding.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>

#include <cstring>
#include <vector>

namespace editor {

namespace {

// Caption of every message box this dialog shows.
const char* const kTitle = "Zephyd";

// One privilege option: name is the radio button's object name, caption its label, and value the
// string that is matched against the registry's Privileges value and written back to it.
struct Cheat {
    const char* name;
    const char* caption;
    const char* value;
};

// The order is the button id, because CheatFrame gives option i the id i.
// DisableCodesOfOtherPatches disables ids 1 and 2 or ids 3 and 4, so the two codes after None
// belong to the earlier patches and the last two to the later ones; reordering breaks that
// pairing.
constexpr Cheat kCreatures1Cheats[] = {
    {"optC1CheatNone", "None", "user"},         {"optC1CheatVantex", "Vantex", "vantex"},
    {"optC1CheatQulmet", "Qulmet", "qulmet"},   {"optC1CheatBrisal", "Brisal", "brisal"},
    {"optC1CheatFomple", "Fomple", "fomple"},
};
// The second game's options, with ids 0 to 2; no patch check applies to them.
constexpr Cheat kCreatures2Cheats[] = {
    {"optC2CheatNone", "None", "user"},
    {"optC2CheatLanternFable", "Lantern Fable", "ash lantern fable"},
    {"optC2CheatMarshwind", "Marshwind7%", "marshwind7%"},
};

// One shell association row: checkBox is the box's object name, typeName the file type whose
// presence the load checks for, and option the command-line switch that is passed along with the
// file.
struct Association {
    const char* checkBox;
    const char* caption;
    const char* extension;
    const char* typeName;
    const char* description;
    bool opensInZephyd; // else in Frambly
    const char* option;
};

// A function-local static, built on its first call. Row i drives check box i in every loop over
// associationBoxes_, so both must keep four entries in the same order.
const std::array<Association, 4>& Associations()
{
    static const std::array<Association, 4> associations{{
        {"chkCOB", "COB - Creatures Object File", "cob", "Zephyd.COB", "Creatures Object File", true, "-loadcob"},
        {"chkRCB", "RCB - Creatures Object Remover", "rcb", "Zephyd.RCB", "Creatures Object Remover", true,
         "-loadcob"},
        {"chkSPR", "SPR - Creatures Sprite File", "spr", "Zephyd.SPR", "Creatures Sprite File", false, "-loadspr"},
        {"chkS16", "S16  - Creatures2 Sprite File", "s16", "Zephyd.S16", "Creatures2 Sprite File", false,
         "-loads16"},
    }};
    return associations;
}


// Each game's settings path, opened under HKEY_CURRENT_USER; the patch path is read under
// HKEY_LOCAL_MACHINE.
const char* const kCreatures1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const char* const kCreatures2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";
const char* const kCreatures1PatchKey = "SOFTWARE\\Millennium Interactive\\Creatures\\Patch";

// The patch levels on which the first two access codes no longer work (and the last two do).
bool IsLaterPatch(const std::string& buildId)
{
    // This is an exact string match: any other build id, such as 1.0.1 or an unlisted 1.0.5,
    // counts as an earlier patch.
    return buildId == "1.0.2" || buildId == "1.0.3" || buildId == "1.0.4";
}

// Starts from 1.0.0, and that is the result when the machine-wide patch key does not open, so an
// unpatched game counts as an earlier patch.
std::string Creatures1PatchLevel()
{
    settings::RegistryKey key;
    std::string buildId = "1.0.0";
    if (key.OpenKey(settings::HKEY_LOCAL_MACHINE, kCreatures1PatchKey, false))
        key.GetKeyValue("Build ID", buildId, false);
    return buildId;
}

QRadioButton* NewOption(const char* name, const char* caption, QWidget* parent)
{
    auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

QPushButton* NewButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Button ids equal table indices. ShowPrivilege, ChangedPrivilege and ApplyPrivilegeSettings rely
// on this to map a checked id back to cheats[id]. The trailing stretch keeps the options at the
// top of a frame that is taller than its contents.
QGroupBox* CheatFrame(const char* name, const char* caption, const Cheat* cheats, int count, QButtonGroup* group,
                      QWidget* parent)
{
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(frame);
    for (int index = 0; index < count; ++index) {
        QRadioButton* option = NewOption(cheats[index].name, cheats[index].caption, frame);
        group->addButton(option, index);
        layout->addWidget(option);
    }
    layout->addStretch();
    return frame;
}

// Selects the option whose value the stored one names, in any case; none when none does.
void ShowPrivilege(settings::RegistryKey& key, QButtonGroup* group, const Cheat* cheats, int count)
{
    // When the value is absent nothing is selected, so checkedId stays -1 and that becomes the
    // shown option.
    std::string stored;
    if (!key.GetKeyValue("Privileges", stored, false))
        return;
    // Lower-cased before the match, so a stored "Vantex" selects the table's "vantex"; every table
    // value is already lower case. When no value matches, no option is checked.
    const QString lower = platform::FromUtf8(stored).toLower();
    for (int index = 0; index < count; ++index) {
        if (lower == QLatin1String(cheats[index].value))
            group->button(index)->setChecked(true);
    }
}

// A tooltip takes text that looks like markup as rich text; the reasons hold
// what the registry holds, and are shown as they stand.
QString PlainToolTip(const std::string& text)
{
    const QString tip = platform::FromUtf8(text);
    return Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) : tip;
}

void DisableOption(QAbstractButton* option, const QString& why)
{
    option->setEnabled(false);
    option->setToolTip(why);
}

// Disables the options, each saying why.
void DisableOptions(QButtonGroup* group, std::initializer_list<int> options, const std::string& why)
{
    // Every listed option gets the same reason as its tooltip.
    for (const int option : options)
        DisableOption(group->button(option), PlainToolTip(why));
}

// Disables every option and gives each the same tooltip.
void DisableEveryOption(QButtonGroup* group, const std::string& why)
{
    const QString tip = PlainToolTip(why);
    for (QAbstractButton* option : group->buttons())
        DisableOption(option, tip);
    // The frame that holds the options gets the tip too. Button 0 exists in both groups, since
    // each table starts with a None row.
    group->button(0)->parentWidget()->setToolTip(tip);
}

// Why a game's options are off when its key of the user did not open.
std::string NoKeyReason(const settings::RegistryKey& key, const char* game, const char* keyPath)
{
    // A read failure is reported in preference to the missing-key text, since a key that did not
    // open may have either cause.
    if (key.ReadFailure())
        return "The registry could not be read (" + *key.ReadFailure() + ").";
    return std::string(game) + " keeps no settings for this user: the key HKEY_CURRENT_USER\\" + keyPath +
           " is missing.";
}

void DisableCodesOfOtherPatches(QButtonGroup* group, const std::string& patchLevel)
{
    // For the first game, later patches disable options 1 and 2, and earlier ones disable 3 and 4;
    // None (0) stays enabled either way. For example, at patch 1.0.3 Vantex and Qulmet are
    // disabled.
    if (IsLaterPatch(patchLevel))
        DisableOptions(group, {1, 2},
                       "This access code works only before Creatures 1 patch 1.0.2; the game is at patch " +
                           patchLevel + ".");
    else
        DisableOptions(group, {3, 4},
                       "This access code works only with Creatures 1 patches 1.0.2 to 1.0.4; the game is at patch " +
                           patchLevel + ".");
}

// The option to write: the one selected, where the user chose another than
// the one shown; -1 where nothing is to be written. A disabled option is never
// written, and an unchanged one is not written back over what the game, or
// another instance, may have set meanwhile.
int ChangedPrivilege(QButtonGroup* group, int shown)
{
    // For example, with None (0) shown: picking 2 returns 2, picking 0 again returns -1, and
    // picking nothing also returns -1 because checkedId is then -1.
    const int selected = group->checkedId();
    if (selected < 0 || selected == shown || !group->button(selected)->isEnabled())
        return -1;
    return selected;
}

// False when the key is there and the value could not be written.
bool ApplyPrivilege(const char* keyPath, const Cheat& cheat)
{
    settings::RegistryKey key;
    // A key that does not open counts as success. At load, every option of such a key was
    // disabled, so ChangedPrivilege normally returns -1 for it before this is reached.
    if (!key.OpenKey(settings::HKEY_CURRENT_USER, keyPath, false))
        return true;
    // Writes the table's value as a string; the write's result is the answer.
    return key.SetKeyValue("Privileges", settings::REG_SZ, std::string(cheat.value));
}

bool IsFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

// Both paths stay empty when the running program's file is unknown. The second program is looked
// for in the same folder under the name frambly.
AssociationPrograms AssociationPrograms::BesideThisProgram()
{
    const std::string program = platform::RunningProgramFile();
    if (program.empty())
        return {};
    return {program, platform::ParentFolder(program) + "/frambly"};
}

// Every control is built before Form_Load fills them, because the Show methods use the control
// pointers.
frmPreferences::frmPreferences(ZephydSettings& settings, QWidget* owner, AssociationPrograms programs)
    : QDialog(owner, ui_common::FixedBorderFlags()),
      settings_(settings), programs_(std::move(programs))
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    BuildControls();
    Form_Load();
}

frmPreferences::~frmPreferences()
{
    // Runs while the child widgets still exist, before QDialog's destructor deletes them.
    ui_common::DetachFromChildren(*this);
}

void frmPreferences::SelectTab(Tab tab)
{
    // Tab values follow the addTab order below: associations 0, cheats 1, defaults 2.
    tabPreferences_->setCurrentIndex(tab);
}

void frmPreferences::BuildControls()
{
    tabPreferences_ = new QTabWidget(this);
    tabPreferences_->setObjectName(QStringLiteral("tabPreferences"));
    tabPreferences_->addTab(BuildAssociationsTab(), QStringLiteral("File Associations"));
    tabPreferences_->addTab(BuildCheatsTab(), QStringLiteral("Cheats"));
    tabPreferences_->addTab(BuildDefaultsTab(), QStringLiteral("Defaults"));

    cmdOK_ = NewButton("cmdOK", QStringLiteral("OK"), this);
    // Enter presses OK.
    cmdOK_->setDefault(true);
    cmdCancel_ = NewButton("cmdCancel", QStringLiteral("Cancel"), this);
    connect(cmdOK_, &QPushButton::clicked, this, &frmPreferences::cmdOK_Click);
    // Cancel rejects without applying anything.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    lblWriting_ = new QLabel(QStringLiteral("Writing the privilege settings, please wait..."), this);
    lblWriting_->setObjectName(QStringLiteral("lblWriting"));
    // The window keeps its size when the note comes and goes.
    QSizePolicy keepsItsPlace = lblWriting_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    lblWriting_->setSizePolicy(keepsItsPlace);
    lblWriting_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblWriting_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabPreferences_);
    outer->addLayout(buttons);
    // SetFixedSize pins the window to its layout's size hint, so the dialog cannot be resized and
    // grows to fit its contents.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmPreferences::BuildAssociationsTab()
{
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("&Associations"), page);
    frame->setObjectName(QStringLiteral("fraAssociations"));
    auto* boxes = new QVBoxLayout(frame);
    // Box i takes its caption and object name from association row i.
    for (std::size_t index = 0; index < associationBoxes_.size(); ++index) {
        auto* box = new QCheckBox(QString::fromUtf8(Associations()[index].caption), frame);
        box->setObjectName(QLatin1String(Associations()[index].checkBox));
        boxes->addWidget(box);
        associationBoxes_[index] = box;
    }
    cmdSetAll_ = NewButton("cmdSetAll", QStringLiteral("&Set All"), page);
    cmdClearAll_ = NewButton("cmdClearAll", QStringLiteral("C&lear All"), page);
    // Set All and Clear All only change the boxes; nothing is written until OK.
    connect(cmdSetAll_, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : associationBoxes_)
            box->setChecked(true);
    });
    connect(cmdClearAll_, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : associationBoxes_)
            box->setChecked(false);
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSetAll_);
    buttons->addWidget(cmdClearAll_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* frmPreferences::BuildCheatsTab()
{
    auto* page = new QWidget;
    // Parented to the page, so each group is deleted with it. Buttons in a QButtonGroup are
    // exclusive by default, so each game has one option at most.
    c1Cheats_ = new QButtonGroup(page);
    c2Cheats_ = new QButtonGroup(page);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(CheatFrame("fraC1Cheats", "C&1 Cheats", kCreatures1Cheats, int(std::size(kCreatures1Cheats)),
                                 c1Cheats_, page));
    layout->addWidget(CheatFrame("fraC2Cheats", "C&2 Cheats", kCreatures2Cheats, int(std::size(kCreatures2Cheats)),
                                 c2Cheats_, page));
    return page;
}

QWidget* frmPreferences::BuildDefaultsTab()
{
    auto* page = new QWidget;
    txtLoadFolder_ = new QLineEdit(page);
    txtLoadFolder_->setObjectName(QStringLiteral("txtLoadFolder"));
    txtSaveFolder_ = new QLineEdit(page);
    txtSaveFolder_->setObjectName(QStringLiteral("txtSaveFolder"));
    const QString ellipsis(QChar(0x2026));
    cmdBrowseForLoadFolder_ = NewButton("cmdBrowseForLoadFolder", ellipsis, page);
    cmdBrowseForSaveFolder_ = NewButton("cmdBrowseForSaveFolder", ellipsis, page);
    // The browse buttons are square, as tall as the line edit.
    const int side = txtLoadFolder_->sizeHint().height();
    for (QPushButton* button : {cmdBrowseForLoadFolder_, cmdBrowseForSaveFolder_})
        button->setFixedSize(side, side);
    // About forty average characters wide.
    txtLoadFolder_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    connect(cmdBrowseForLoadFolder_, &QPushButton::clicked, this,
            [this] { BrowseForFolder(txtLoadFolder_, "Select default folder from which to load COBs:"); });
    connect(cmdBrowseForSaveFolder_, &QPushButton::clicked, this,
            [this] { BrowseForFolder(txtSaveFolder_, "Select default folder in which to save COBs:"); });

    auto* lblLoadFolder = new QLabel(QStringLiteral("&Load folder:"), page);
    lblLoadFolder->setObjectName(QStringLiteral("lblLoadFolder"));
    // The label's & mnemonic moves the focus to its box.
    lblLoadFolder->setBuddy(txtLoadFolder_);
    auto* lblSaveFolder = new QLabel(QStringLiteral("&Save folder:"), page);
    lblSaveFolder->setObjectName(QStringLiteral("lblSaveFolder"));
    lblSaveFolder->setBuddy(txtSaveFolder_);

    auto* frame = new QGroupBox(QStringLiteral("Use defaults for"), page);
    frame->setObjectName(QStringLiteral("fraDefaultVersion"));
    optVersionCreatures1_ = NewOption("optVersionCreatures1", "Creatures 1", frame);
    optVersionCreatures2_ = NewOption("optVersionCreatures2", "Creatures 2", frame);
    // Both radio buttons share the frame as parent, so they exclude each other.
    auto* versions = new QHBoxLayout(frame);
    versions->addWidget(optVersionCreatures1_);
    versions->addWidget(optVersionCreatures2_);
    versions->addStretch();

    auto* layout = new QGridLayout(page);
    layout->addWidget(lblLoadFolder, 0, 0);
    layout->addWidget(txtLoadFolder_, 0, 1);
    layout->addWidget(cmdBrowseForLoadFolder_, 0, 2);
    layout->addWidget(lblSaveFolder, 1, 0);
    layout->addWidget(txtSaveFolder_, 1, 1);
    layout->addWidget(cmdBrowseForSaveFolder_, 1, 2);
    layout->addWidget(frame, 2, 0, 1, 3);
    layout->setRowStretch(3, 1);
    return page;
}

void frmPreferences::Form_Load()
{
    // Each step reads its own source, so their order does not matter.
    ShowAssociationSettings();
    ShowPrivilegeSettings();
    ShowDefaultSettings();
}

void frmPreferences::ShowAssociationSettings()
{
    for (std::size_t index = 0; index < associationBoxes_.size(); ++index) {
        settings::FileType type;
        type.Load(Associations()[index].extension);
        // A box is checked only when the extension's registered type name is exactly this row's
        // type name, so an association held by another program shows unchecked.
        associationBoxes_[index]->setChecked(type.Name() == Associations()[index].typeName);
    }
}

void frmPreferences::ShowPrivilegeSettings()
{
    settings::RegistryKey creatures1;
    // The stored value is shown even when it cannot be written; in that case every option is
    // disabled with the reason.
    if (creatures1.OpenKey(settings::HKEY_CURRENT_USER, kCreatures1Key, false)) {
        ShowPrivilege(creatures1, c1Cheats_, kCreatures1Cheats, int(std::size(kCreatures1Cheats)));
        if (const auto cannot = creatures1.WhyValuesCannotBeWritten())
            DisableEveryOption(c1Cheats_, "The privilege value cannot be written: " + *cannot + ".");
        else
            DisableCodesOfOtherPatches(c1Cheats_, Creatures1PatchLevel());
    } else {
        DisableEveryOption(c1Cheats_, NoKeyReason(creatures1, "Creatures 1", kCreatures1Key));
    }
    settings::RegistryKey creatures2;
    if (creatures2.OpenKey(settings::HKEY_CURRENT_USER, kCreatures2Key, false)) {
        ShowPrivilege(creatures2, c2Cheats_, kCreatures2Cheats, int(std::size(kCreatures2Cheats)));
        if (const auto cannot = creatures2.WhyValuesCannotBeWritten())
            DisableEveryOption(c2Cheats_, "The privilege value cannot be written: " + *cannot + ".");
    } else {
        DisableEveryOption(c2Cheats_, NoKeyReason(creatures2, "Creatures 2", kCreatures2Key));
    }
    // Captured after the registry selection, so ChangedPrivilege compares against what the
    // registry held; -1 when nothing matched.
    c1Shown_ = c1Cheats_->checkedId();
    c2Shown_ = c2Cheats_->checkedId();
}

void frmPreferences::closeEvent(QCloseEvent* event)
{
    // While ShowWriting(true) is in effect, a close request is ignored, so the window is not
    // closed in the middle of the write.
    if (writing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmPreferences::ShowDefaultSettings()
{
    txtLoadFolder_->setText(settings_.DefaultLoadFolder);
    txtSaveFolder_->setText(settings_.DefaultSaveFolder);
    // Neither option is checked when UseCreaturesVersion is neither 1 nor 2, for example before a
    // first choice. ApplyDefaultSettings then leaves the value as it was.
    optVersionCreatures1_->setChecked(settings_.UseCreaturesVersion == 1);
    optVersionCreatures2_->setChecked(settings_.UseCreaturesVersion == 2);
}

void frmPreferences::BrowseForFolder(QLineEdit* box, const char* title)
{
    // Zero-filled, so the copy below stays terminated. A start path longer than the buffer less
    // one byte is cut short.
    char buffer[corvisk::kFolderBufferSize] = {};
    const std::string start = platform::ToUtf8(box->text());
    std::strncpy(buffer, start.c_str(), sizeof buffer - 1);
    // Zero means no folder was chosen; the box keeps its text.
    if (corvisk::BrowseForFolder(this, title, buffer) == 0)
        return;
    box->setText(platform::FromUtf8(buffer).trimmed());
}

bool frmPreferences::CheckDefaultFolders()
{
    // An empty box is allowed and means no default. The trimmed text is written back, so
    // ApplyDefaultSettings stores the trimmed value.
    for (QLineEdit* box : {txtLoadFolder_, txtSaveFolder_}) {
        box->setText(box->text().trimmed());
        if (!box->text().isEmpty() && !IsFolder(box->text())) {
            platform::ShowMessageBox(platform::ToUtf8(box->text()) + " does not exist or is not a folder.", kTitle,
                                     platform::MessageIcon::Exclamation);
            // Stops at the first bad box, with the focus on it.
            box->setFocus();
            return false;
        }
    }
    return true;
}

void frmPreferences::cmdOK_Click()
{
    // Checked before anything is written, so a bad folder leaves associations, privileges and
    // defaults untouched and the dialog open.
    if (!CheckDefaultFolders())
        return;
    ApplyAssociationSettings();
    ApplyPrivilegeSettings();
    ApplyDefaultSettings();
    accept();
}

std::string frmPreferences::ApplyAssociation(std::size_t index, bool wanted)
{
    const Association& association = Associations()[index];
    // COB and RCB rows open in this program, and the sprite rows in the second program from
    // programs_.
    const std::string& programFile = association.opensInZephyd ? programs_.zephyd : programs_.frambly;
    const std::string files = std::string("the file association of \".") + association.extension + "\" files";
    const QString program = QString::fromUtf8(programFile);
    const platform::DesktopAssociation desktop{
        QString::fromUtf8(association.extension),
        QStringLiteral("application/x-zephyd-") + QString::fromUtf8(association.extension),
        QString::fromUtf8(association.description),
        association.opensInZephyd ? QStringLiteral("Zephyd") : QStringLiteral("Frambly"),
        program,
        {QString::fromUtf8(association.option)}};
    settings::FileType type;
    if (!wanted) {
        // Both steps must succeed. When the file type delete fails, the && skips the desktop entry
        // and leaves it untouched.
        if (type.Delete(association.extension, association.typeName) && platform::UnregisterDesktopAssociation(desktop))
            return {};
        return "Could not remove " + files + ".";
    }
    // Written wrong, the association would open nothing, or another program.
    if (const std::string problem = platform::DesktopProgramProblem(programFile); !problem.empty())
        return "Could not register " + files + " for \"" + platform::ToUtf8(program) + "\": " + problem + ".";
    type.SetExtension(association.extension);
    type.SetName(association.typeName);
    type.SetDescription(association.description);
    // The path,index form: the program file's first icon.
    type.SetDefaultIcon(programFile + ",0");
    // The Open verb runs the program with the row's switch, for example -loadcob for both .cob and
    // .rcb.
    type.AddShellCommand("Open", settings::FileType::CommandLine(programFile, association.option), true);
    // When the file-type save fails, the desktop registration is not attempted.
    if (!type.Save() || !platform::RegisterDesktopAssociation(desktop))
        return "Could not register " + files + ".";
    // The association is already registered here, so this text is a warning, not a failure.
    if (!platform::DesktopLauncherCanStart(program))
        return "Registered " + files + ", but the desktop's launcher cannot start \"" + programFile +
               "\": it does not find a program whose path holds \"%\".";
    return {};
}

void frmPreferences::ApplyAssociationSettings()
{
    // Every box is applied, checked or not, so an unchecked box removes its association. Each
    // problem gets its own message, and the loop continues.
    for (std::size_t index = 0; index < associationBoxes_.size(); ++index) {
        const std::string problem = ApplyAssociation(index, associationBoxes_[index]->isChecked());
        if (!problem.empty())
            platform::ShowMessageBox(problem, kTitle, platform::MessageIcon::Exclamation);
    }
}

void frmPreferences::ApplyPrivilegeSettings()
{
    const int c1Changed = ChangedPrivilege(c1Cheats_, c1Shown_);
    const int c2Changed = ChangedPrivilege(c2Cheats_, c2Shown_);
    // When neither game changed, nothing is written and the busy state is not shown.
    if (c1Changed < 0 && c2Changed < 0)
        return;
    std::vector<int> failed;
    // Both writes run between ShowWriting(true) and ShowWriting(false). Failures are collected and
    // reported only after the controls are enabled and the cursor restored.
    ShowWriting(true);
    if (c1Changed >= 0 && !ApplyPrivilege(kCreatures1Key, kCreatures1Cheats[c1Changed]))
        failed.push_back(1);
    if (c2Changed >= 0 && !ApplyPrivilege(kCreatures2Key, kCreatures2Cheats[c2Changed]))
        failed.push_back(2);
    ShowWriting(false);
    for (const int game : failed)
        platform::ShowMessageBox("Could not write the privilege setting of Creatures " + std::to_string(game) + ".",
                                 kTitle, platform::MessageIcon::Exclamation);
}

void frmPreferences::ShowWriting(bool writing)
{
    // Calls must pair true then false: each setOverrideCursor is undone by exactly one
    // restoreOverrideCursor.
    writing_ = writing;
    lblWriting_->setVisible(writing);
    for (QWidget* control : {static_cast<QWidget*>(tabPreferences_), static_cast<QWidget*>(cmdOK_),
                             static_cast<QWidget*>(cmdCancel_)})
        control->setEnabled(!writing);
    if (writing)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmPreferences::ApplyDefaultSettings()
{
    // Takes the folder text as CheckDefaultFolders left it.
    settings_.DefaultLoadFolder = txtLoadFolder_->text();
    settings_.DefaultSaveFolder = txtSaveFolder_->text();
    // When neither option is checked, the stored version stays unchanged.
    if (optVersionCreatures1_->isChecked())
        settings_.UseCreaturesVersion = 1;
    else if (optVersionCreatures2_->isChecked())
        settings_.UseCreaturesVersion = 2;
}

void ChooseDefaultGameInPreferences(ZephydSettings& settings)
{
    // Created on the stack; exec blocks until the dialog closes, and settings change only when OK
    // is pressed.
    frmPreferences preferences(settings);
    preferences.SelectTab(frmPreferences::DefaultsTab);
    preferences.exec();
}

} // namespace editor
