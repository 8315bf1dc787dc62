/*
 * Runs a modal dialog that builds a stim command from a range, a target, three numbers and four
 * chemical-and-amount rows. The chemical lists show the names read last from a game's chemical
 * list, held in one process-wide list so later dialogs start from them. The tri-state check box
 * picks which game's names to read and stays undecided until the document type or the user
 * chooses. Insert writes blank number boxes back as 0, hands the fields to BuildStimCommand and
 * accepts. Display gives that command, or an empty string when the dialog closed any other way.
 */
#include "frm_stim.h"

#include "chemical_list.h"
#include "core/ui_common/detach_from_children.h"
#include "entry_boxes.h"
#include "core/ui_common/fixed_dialog.h"
#include "insert_results.h"

#include "platform/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace scripting {

namespace {

// The names read last stay in use for as long as the program runs.
QStringList& LastChemicalNames()
{
    // A function-local static, so every frmStim in the process shares one list; only
    // LoadChemicalNames replaces it and ForgetChemicalNames empties it.
    static QStringList names;
    return names;
}

} // namespace

void ForgetChemicalNames()
{
    LastChemicalNames().clear();
}

namespace {

QStringList ChemicalEntries(const QStringList& names)
{
    QStringList entries;
    // With no names read, the lists still offer the bare numbers 0 to MaximumChemicals - 1 so a
    // chemical can be picked by number.
    if (names.isEmpty()) {
        for (int n = 0; n < MaximumChemicals; ++n)
            entries << QString::number(n);
        return entries;
    }
    // With names, entry n reads as "n - name", and the list is only as long as the names read.
    for (int n = 0; n < names.size(); ++n)
        entries << QString::number(n) + QStringLiteral(" - ") + names.at(n);
    return entries;
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

frmStim::frmStim(QWidget* owner, int32_t cobType, const GameInstallations& games)
    : QDialog(owner), cobType_(cobType), games_(games)
{
    // Must come first: ChooseChemicalNames, FillChemicalLists and RangeChanged all use the
    // controls it creates.
    BuildControls();
    ui_common::MakeFixedDialog(this, QStringLiteral("Stim"));
    ChooseChemicalNames();
    // Filled even when ChooseChemicalNames read nothing, so the lists then show the names from an
    // earlier dialog or the bare numbers.
    FillChemicalLists();
    // Starts on writ, so the target box and its caption begin enabled.
    cboRange->setCurrentText(QStringLiteral("writ"));
    RangeChanged();
    // Switching needs both games' lists, so the box is usable only with both games installed.
    chkC2Chemicals->setEnabled(games_.Creatures1Installed && games_.Creatures2Installed);
    // Connected only after ChooseChemicalNames set the first state, so setting it there does not
    // load and fill the lists a second time.
    connect(chkC2Chemicals, &QCheckBox::stateChanged, this, &frmStim::ChemicalNamesChanged);
}

frmStim::~frmStim()
{
    ui_common::DetachFromChildren(*this);
}

void frmStim::BuildControls()
{
    auto* layout = new QGridLayout(this);
    cboRange = new QComboBox(this);
    cboRange->setObjectName(QStringLiteral("cboRange"));
    cboRange->addItems({QStringLiteral("shou"), QStringLiteral("sign"), QStringLiteral("tact"), QStringLiteral("writ")});
    connect(cboRange, &QComboBox::currentTextChanged, this, &frmStim::RangeChanged);

    cboTarget = new QComboBox(this);
    cboTarget->setObjectName(QStringLiteral("cboTarget"));
    cboTarget->setEditable(true);
    // NoInsert keeps typed targets out of the item list; the typed text is still read through
    // currentText.
    cboTarget->setInsertPolicy(QComboBox::NoInsert);
    cboTarget->addItems({QStringLiteral("carr"), QStringLiteral("from"), QStringLiteral("norn"), QStringLiteral("ownr"),
                         QStringLiteral("targ")});
    // No item is chosen and the text is blank, so a target must be typed or picked before Insert
    // accepts a writ stim.
    cboTarget->setCurrentIndex(-1);
    cboTarget->setEditText(QString());
    SelectAllOnEntry(cboTarget);
    lblTarget = Caption(QStringLiteral("Target"), this);

    txtSignificance = AddNumberBox("txtSignificance", QStringLiteral("10"));
    txtInput = AddNumberBox("txtInput", QStringLiteral("255"));
    txtIntensity = AddNumberBox("txtIntensity", QStringLiteral("0"));

    layout->addWidget(Caption(QStringLiteral("Range"), this), 0, 0);
    layout->addWidget(lblTarget, 0, 1);
    layout->addWidget(Caption(QStringLiteral("Signif."), this), 0, 2);
    layout->addWidget(Caption(QStringLiteral("Input"), this), 0, 3);
    layout->addWidget(Caption(QStringLiteral("Intensity"), this), 0, 4);
    layout->addWidget(cboRange, 1, 0);
    layout->addWidget(cboTarget, 1, 1);
    layout->addWidget(txtSignificance, 1, 2);
    layout->addWidget(txtInput, 1, 3);
    layout->addWidget(txtIntensity, 1, 4);

    layout->addWidget(Caption(QStringLiteral("Chemical"), this), 2, 0, 1, 3);
    layout->addWidget(Caption(QStringLiteral("Amount"), this), 2, 3);
    for (int row = 0; row < 4; ++row) {
        cboChemical[row] = new QComboBox(this);
        cboChemical[row]->setObjectName(QStringLiteral("cboChemical%1").arg(row));
        cboChemical[row]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboChemical[row]->setMinimumContentsLength(24);
        // AddNumberBox is given an empty name here, so the numbered object name is set right
        // after.
        txtAmount[row] = AddNumberBox("", QStringLiteral("0"));
        txtAmount[row]->setObjectName(QStringLiteral("txtAmount%1").arg(row));
        layout->addWidget(cboChemical[row], 3 + row, 0, 1, 3);
        layout->addWidget(txtAmount[row], 3 + row, 3);
    }

    chkC2Chemicals = new QCheckBox(QStringLiteral("Use C2 chemical names"), this);
    chkC2Chemicals->setObjectName(QStringLiteral("chkC2Chemicals"));
    // Tri-state so it can show undecided while no game's names were chosen; LoadChemicalNames
    // makes it two-state once a definite state is shown.
    chkC2Chemicals->setTristate(true);
    chkC2Chemicals->setCheckState(Qt::PartiallyChecked);
    cmdInsert = new QPushButton(QStringLiteral("&Insert"), this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert->setDefault(true);
    connect(cmdInsert, &QPushButton::clicked, this, &frmStim::Insert);
    layout->addWidget(chkC2Chemicals, 7, 0, 1, 3);
    layout->addWidget(cmdInsert, 7, 3, 1, 2);
}

QLineEdit* frmStim::AddNumberBox(const char* name, const QString& value)
{
    auto* box = new QLineEdit(value, this);
    box->setObjectName(QLatin1String(name));
    // Wide enough for six zeros plus a margin of 12 pixels.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    MakeNumberBox(box);
    return box;
}

// A document of an installed game starts with that game's names; otherwise
// the box stays undecided and the names read last stay in use.
void frmStim::ChooseChemicalNames()
{
    // A type of 1 reads the first game's list and 2 the second's, each only when that game is
    // installed; any other case leaves the box partly checked and reads nothing.
    if (cobType_ == 1 && games_.Creatures1Installed) {
        chkC2Chemicals->setCheckState(Qt::Unchecked);
        LoadChemicalNames(false);
    } else if (cobType_ == 2 && games_.Creatures2Installed) {
        chkC2Chemicals->setCheckState(Qt::Checked);
        LoadChemicalNames(true);
    }
}

void frmStim::ChemicalNamesChanged()
{
    // Partly checked means no choice, so nothing is read and the lists keep their entries.
    if (chkC2Chemicals->checkState() == Qt::PartiallyChecked)
        return;
    LoadChemicalNames(chkC2Chemicals->checkState() == Qt::Checked);
    FillChemicalLists();
}

void frmStim::LoadChemicalNames(bool creatures2)
{
    // Once a definite state is shown the box becomes two-state, so clicking can never bring the
    // undecided state back.
    if (chkC2Chemicals->checkState() != Qt::PartiallyChecked)
        chkC2Chemicals->setTristate(false);
    const QString& folder = creatures2 ? games_.Creatures2Directory : games_.Creatures1Directory;
    // Replaces the shared names for every later dialog too; an empty result makes the lists fall
    // back to bare numbers.
    LastChemicalNames() = LoadChemicalList(ChemicalListPath(folder));
}

void frmStim::FillChemicalLists()
{
    const QStringList entries = ChemicalEntries(LastChemicalNames());
    for (QComboBox* list : cboChemical) {
        list->clear();
        list->addItems(entries);
        // Each row restarts at entry 0, so a change of names discards earlier picks.
        list->setCurrentIndex(0);
    }
}

void frmStim::RangeChanged()
{
    // Only writ takes a target, matching BuildStimCommand, which adds the target only for writ.
    const bool writ = cboRange->currentText() == QLatin1String("writ");
    cboTarget->setEnabled(writ);
    lblTarget->setEnabled(writ);
}

QString frmStim::Display()
{
    // Reset before exec so Escape or closing the window, which bypass Insert, give an empty
    // string.
    cancelled_ = true;
    exec();
    return cancelled_ ? QString() : command_;
}

void frmStim::Insert()
{
    // Refused here so the user is told and the dialog stays open, rather than BuildStimCommand's
    // own refusal turning into an empty command.
    if (cboTarget->isEnabled() && cboTarget->currentText().trimmed().isEmpty()) {
        platform::ShowMessageBox("Please enter a valid target.", "Zephyd", platform::MessageIcon::Exclamation);
        cboTarget->setFocus();
        return;
    }
    StimFields fields;
    fields.range = cboRange->currentText();
    fields.targetEnabled = cboTarget->isEnabled();
    fields.target = cboTarget->currentText();
    // Blank boxes are written back as 0, so the dialog shows the numbers that go into the command.
    for (QLineEdit* box : {txtSignificance, txtInput, txtIntensity})
        box->setText(StimNumberText(box->text()));
    fields.significance = txtSignificance->text();
    fields.input = txtInput->text();
    fields.intensity = txtIntensity->text();
    for (int row = 0; row < 4; ++row) {
        txtAmount[row]->setText(StimNumberText(txtAmount[row]->text()));
        // The chemical number is the entry's index, which equals the number leading its text from
        // ChemicalEntries.
        fields.chemicals[row] = {cboChemical[row]->currentIndex(), txtAmount[row]->text()};
    }
    // The target was checked above, so a command is built here; value_or only covers
    // BuildStimCommand's refusal.
    command_ = BuildStimCommand(fields).value_or(QString());
    cancelled_ = false;
    accept();
}

} // namespace scripting
