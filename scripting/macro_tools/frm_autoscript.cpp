/*
 * A modal dialog that picks where one object class's scripts come from and what is built from
 * them, then hands the work to AutoScriptBuilder. The source can be Creatures 1, with class
 * numbers typed or taken from a catalogue; Creatures 2, with lists filled by game queries; or an
 * object file. The output is either event scripts or a remover. The three text boxes always carry
 * the class that ChosenClass reads, even while the Creatures 2 lists are shown in their place. The
 * builder reports progress through SetStatus and reads cancelRequested_ through its callback.
 * While building_ is set, reject and closeEvent only raise that flag, and Build closes the dialog
 * once the builder returns.
 */
#include "frm_autoscript.h"

#include "autoscript_text.h"
#include "core/ui_common/fixed_dialog.h"
#include "scripting/game_link/game_link_busy.h"
#include "object_class_catalogue.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/sorted_list.h"
#include "core/ui_common/text_box_routines.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>


namespace scripting {

namespace {

// Pairs of a description and its patterns, separated by '|'; the first pair takes all three object
// file kinds.
const char kObjectFileFilter[] = "All Object Files (*.zep;*.cob;*.rcb)|*.zep;*.cob;*.rcb|ZEP Files (*.zep)|*.zep|"
                                 "COB Files (*.cob)|*.cob|RCB Files (*.rcb)|*.rcb|All Files (*.*)|*.*";

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

// Entering a class box selects its whole text, so that typing replaces it.
class SelectAllOnEntry : public QObject {
public:
    using QObject::QObject;

    // The selection is queued to run after the current event is handled, so the click that moved
    // the focus does not undo it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] { ui_common::SelectAllText(box); });
        }
        // The base returns false, so the box still gets its focus event as usual.
        return QObject::eventFilter(watched, event);
    }
};

// Digits only, whether typed or pasted.
QLineEdit* NewClassBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(Text(name));
    // Any count of digits passes, including none; the range 0-255 is checked only when Build runs,
    // by ClassNumbersInRange.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    ui_common::InstallNumericKeyFilter(box);
    box->installEventFilter(new SelectAllOnEntry(box));
    return box;
}

QComboBox* NewList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(Text(name));
    list->setEditable(false);
    return list;
}

template <typename Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(Text(name));
    return control;
}

} // namespace

// Both callbacks capture this. The status one writes to lblStatus, so it may only run after
// CreateControls has made that label.
frmAutoScript::frmAutoScript(document::COB& cob, const GameInstallations& games, MacroSender send, QWidget* owner)
    : QDialog(owner),
      cob_(cob),
      games_(games),
      builder_(
          cob, std::move(send), [this](const QString& text) { SetStatus(text); },
          [this] { return cancelRequested_; })
{
    setObjectName(Text("frmAutoScript"));
    setWindowTitle(Text("AutoScript"));
    setWindowFlags(ui_common::FixedBorderFlags());
    CreateControls();
    ArrangeControls();
    ConnectControls();

    // Only the sources of installed games can be chosen. Every class control stays disabled until
    // a source is picked, with the text boxes shown.
    optSourceCreatures1->setEnabled(games_.Creatures1Installed);
    optSourceCreatures2->setEnabled(games_.Creatures2Installed);
    for (QWidget* control : std::initializer_list<QWidget*>{lblFamily, lblGenus, lblSpecies, txtFamily, txtGenus,
                                                            txtSpecies, cboFamily, cboGenus, cboSpecies, cmbObjectClass})
        control->setEnabled(false);
    ShowClassLists(false);
}

frmAutoScript::~frmAutoScript()
{
    ui_common::DetachFromChildren(*this);
}

bool frmAutoScript::Open(QWidget* owner, document::COB& cob, const GameInstallations& games, MacroSender send)
{
    // The result is Accepted only through accept() in Build, after a build has succeeded.
    frmAutoScript dialog(cob, games, std::move(send), owner);
    return dialog.exec() == QDialog::Accepted;
}

void frmAutoScript::CreateControls()
{
    txtFamily = NewClassBox(this, "txtFamily");
    txtGenus = NewClassBox(this, "txtGenus");
    txtSpecies = NewClassBox(this, "txtSpecies");
    cboFamily = NewList(this, "cboFamily");
    cboGenus = NewList(this, "cboGenus");
    cboSpecies = NewList(this, "cboSpecies");
    lblFamily = Named(new QLabel(Text("&Family:"), this), "lblFamily");
    lblGenus = Named(new QLabel(Text("&Genus:"), this), "lblGenus");
    lblSpecies = Named(new QLabel(Text("&Species:"), this), "lblSpecies");
    cmbObjectClass = NewList(this, "cmbObjectClass");
    optSourceCreatures1 = Named(new QRadioButton(Text("Creatures 1"), this), "optSourceCreatures1");
    optSourceCreatures2 = Named(new QRadioButton(Text("Creatures 2"), this), "optSourceCreatures2");
    optSourceCOB = Named(new QRadioButton(Text("COB"), this), "optSourceCOB");
    optTypeCOB = Named(new QRadioButton(Text("COB"), this), "optTypeCOB");
    optTypeRCB = Named(new QRadioButton(Text("RCB"), this), "optTypeRCB");
    cmdBuild = Named(new QPushButton(Text("&Build"), this), "cmdBuild");
    cmdCancel = Named(new QPushButton(Text("&Cancel"), this), "cmdCancel");
    lblStatus = Named(new QLabel(Text("Ready..."), this), "lblStatus");

    // The source options share one exclusive group so that ClearSource can lift its exclusivity to
    // uncheck one.
    sourceGroup_ = new QButtonGroup(this);
    for (QRadioButton* option : {optSourceCreatures1, optSourceCreatures2, optSourceCOB})
        sourceGroup_->addButton(option);
    cmdBuild->setDefault(true);
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (QLabel* label : {lblFamily, lblGenus, lblSpecies})
        label->setTextFormat(Qt::PlainText);
}

void frmAutoScript::ArrangeControls()
{
    auto* source = Named(new QGroupBox(Text("Source Type"), this), "fraSource");
    auto* sourceLayout = new QVBoxLayout(source);
    for (QRadioButton* option : {optSourceCreatures1, optSourceCreatures2, optSourceCOB})
        sourceLayout->addWidget(option);
    auto* type = Named(new QGroupBox(Text("Output Type"), this), "fraType");
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(optTypeCOB);
    typeLayout->addWidget(optTypeRCB);
    typeLayout->addStretch();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdBuild);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();

    auto* choices = new QHBoxLayout;
    choices->addWidget(source);
    choices->addWidget(type);
    choices->addLayout(buttons);

    // Each list lies in the place of its text box; only one of the two is shown.
    auto* fields = new QGridLayout;
    // In each column the label takes row 0, and the text box and the list share the same cell in
    // row 1.
    const std::pair<QLabel*, std::pair<QLineEdit*, QComboBox*>> columns[] = {
        {lblFamily, {txtFamily, cboFamily}}, {lblGenus, {txtGenus, cboGenus}}, {lblSpecies, {txtSpecies, cboSpecies}}};
    int column = 0;
    for (const auto& [label, field] : columns) {
        fields->addWidget(label, 0, column);
        fields->addWidget(field.first, 1, column);
        fields->addWidget(field.second, 1, column);
        // The width of "00000" twice in the dialog's font.
        field.first->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) * 2);
        ++column;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(cmbObjectClass);
    layout->addLayout(fields);
    layout->addWidget(lblStatus);
    // The dialog takes its layout's size, so it resizes when boxes and lists are swapped or option
    // captions change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAutoScript::ConnectControls()
{
    // toggled also fires for the option being unchecked, so each handler runs only for the option
    // just checked.
    const auto whenChosen = [this](QRadioButton* option, void (frmAutoScript::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    whenChosen(optSourceCreatures1, &frmAutoScript::SourceCreatures1Chosen);
    whenChosen(optSourceCreatures2, &frmAutoScript::SourceCreatures2Chosen);
    whenChosen(optSourceCOB, &frmAutoScript::SourceCOBChosen);
    // An object file can only serve a remover, so COB output disables that source; SourceCOBChosen
    // likewise checks RCB and disables COB output.
    connect(optTypeCOB, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            optSourceCOB->setEnabled(false);
    });
    connect(optTypeRCB, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            optSourceCOB->setEnabled(true);
    });
    // currentIndexChanged also fires for setCurrentIndex(0) in SourceCreatures1Chosen, which fills
    // the boxes. The Creatures 2 lists use activated instead, which only a user's choice fires, so
    // FillList's clear and reset start no new query.
    connect(cmbObjectClass, &QComboBox::currentIndexChanged, this, &frmAutoScript::ObjectClassChosen);
    connect(cboFamily, &QComboBox::activated, this, &frmAutoScript::FamilyChosen);
    connect(cboGenus, &QComboBox::activated, this, &frmAutoScript::GenusChosen);
    connect(cboSpecies, &QComboBox::activated, this, &frmAutoScript::SpeciesChosen);
    connect(cmdBuild, &QPushButton::clicked, this, &frmAutoScript::Build);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoScript::reject);
}

void frmAutoScript::ShowClassLists(bool lists)
{
    for (QLineEdit* box : {txtFamily, txtGenus, txtSpecies})
        box->setVisible(!lists);
    for (QComboBox* list : {cboFamily, cboGenus, cboSpecies})
        list->setVisible(lists);
    // Each label's shortcut moves the focus to whichever control is visible.
    lblFamily->setBuddy(lists ? static_cast<QWidget*>(cboFamily) : txtFamily);
    lblGenus->setBuddy(lists ? static_cast<QWidget*>(cboGenus) : txtGenus);
    lblSpecies->setBuddy(lists ? static_cast<QWidget*>(cboSpecies) : txtSpecies);
}

void frmAutoScript::SourceCreatures1Chosen()
{
    ShowClassLists(false);
    for (QComboBox* list : {cboFamily, cboGenus, cboSpecies})
        list->setEnabled(false);
    for (QLineEdit* box : {txtFamily, txtGenus, txtSpecies})
        box->setEnabled(true);
    // Choosing index 0 fires ObjectClassChosen, which puts the first catalogue class into the
    // boxes.
    LoadObjectClassList();
    if (cmbObjectClass->count() > 0)
        cmbObjectClass->setCurrentIndex(0);
    for (QWidget* control : std::initializer_list<QWidget*>{lblFamily, lblGenus, lblSpecies, cmbObjectClass})
        control->setEnabled(true);
    optTypeCOB->setEnabled(true);
}

void frmAutoScript::SourceCreatures2Chosen()
{
    cmbObjectClass->setEnabled(false);
    optSourceCOB->setText(Text("Agent"));
    optTypeCOB->setText(Text("Agent"));
    optTypeRCB->setText(Text("Remover"));
    ShowClassLists(true);
    for (QComboBox* list : {cboFamily, cboGenus, cboSpecies})
        list->setEnabled(false);
    optTypeCOB->setEnabled(true);
    // An empty family list, whether the game gave no reply or no families, unchecks this option,
    // so no source is chosen and Build does nothing.
    if (QueryFamilies()) {
        lblFamily->setEnabled(true);
        cboFamily->setEnabled(true);
        for (QWidget* control : std::initializer_list<QWidget*>{lblGenus, cboGenus, lblSpecies, cboSpecies})
            control->setEnabled(false);
    } else {
        ClearSource(optSourceCreatures2);
    }
}

void frmAutoScript::SourceCOBChosen()
{
    // The class comes from the scripts themselves, so every class control is disabled.
    optTypeRCB->setChecked(true);
    optTypeCOB->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{lblFamily, lblGenus, lblSpecies, txtFamily, txtGenus,
                                                            txtSpecies, cboFamily, cboGenus, cboSpecies, cmbObjectClass})
        control->setEnabled(false);
}

void frmAutoScript::ClearSource(QRadioButton* option)
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // around the change.
    sourceGroup_->setExclusive(false);
    option->setChecked(false);
    sourceGroup_->setExclusive(true);
}

void frmAutoScript::ObjectClassChosen(int index)
{
    // clear() reports index -1 when it empties the list.
    if (index < 0)
        return;
    // The item's data is the catalogue code, which ClassFromCode splits into the three numbers.
    const ObjectClass chosen = ClassFromCode(cmbObjectClass->itemData(index).toInt());
    txtSpecies->setText(QString::number(chosen.Species));
    txtGenus->setText(QString::number(chosen.Genus));
    txtFamily->setText(QString::number(chosen.Family));
}

void frmAutoScript::FamilyChosen(int index)
{
    if (index < 0)
        return;
    // The box mirrors the list because ChosenClass reads only the boxes.
    txtFamily->setText(cboFamily->itemText(index));
    QueryGenera(cboFamily->itemText(index).toInt());
    lblGenus->setEnabled(true);
    cboGenus->setEnabled(true);
}

void frmAutoScript::GenusChosen(int index)
{
    if (index < 0)
        return;
    txtGenus->setText(cboGenus->itemText(index));
    // The family number is read back from the family list's current item text.
    QuerySpecies(cboFamily->currentText().toInt(), cboGenus->itemText(index).toInt());
    lblSpecies->setEnabled(true);
    cboSpecies->setEnabled(true);
}

void frmAutoScript::SpeciesChosen(int index)
{
    if (index >= 0)
        txtSpecies->setText(cboSpecies->itemText(index));
}

void frmAutoScript::LoadObjectClassList()
{
    cmbObjectClass->clear();
    for (const ObjectClassEntry& entry : LoadObjectClassCatalogue())
        ui_common::AddSortedItem(*cmbObjectClass, platform::FromCp1252(entry.Name), entry.Code);
}

void frmAutoScript::FillList(QComboBox* list, const QString& query)
{
    list->clear();
    // The query, for example "gids fmly 2", goes through the builder, and each number it returns
    // becomes one item.
    for (int token : builder_.QueryCreatures2(query))
        list->addItem(QString::number(token));
    // A list starts without a chosen item, as the user has picked none yet.
    list->setCurrentIndex(-1);
}

bool frmAutoScript::QueryFamilies()
{
    FillList(cboFamily, QStringLiteral("gids root"));
    return cboFamily->count() > 0;
}

void frmAutoScript::QueryGenera(int family)
{
    FillList(cboGenus, QStringLiteral("gids fmly %1").arg(family));
}

void frmAutoScript::QuerySpecies(int family, int genus)
{
    FillList(cboSpecies, QStringLiteral("gids gnus %1 %2").arg(family).arg(genus));
}

void frmAutoScript::SetStatus(const QString& text)
{
    lblStatus->setText(text);
    // repaint draws at once instead of on a later pass of the event loop, so the status shows
    // while a long build runs from this handler.
    lblStatus->repaint();
}

AutoScriptSource frmAutoScript::Source() const
{
    if (optSourceCreatures1->isChecked())
        return AutoScriptSource::Creatures1;
    if (optSourceCreatures2->isChecked())
        return AutoScriptSource::Creatures2;
    if (optSourceCOB->isChecked())
        return AutoScriptSource::ObjectFile;
    // None when ClearSource has left no source checked.
    return AutoScriptSource::None;
}

bool frmAutoScript::HasUsableClass() const
{
    switch (Source()) {
    case AutoScriptSource::Creatures1:
        // Only emptiness is checked here; ClassNumbersInRange checks the range afterwards.
        return !txtFamily->text().isEmpty() && !txtGenus->text().isEmpty() && !txtSpecies->text().isEmpty();
    case AutoScriptSource::Creatures2:
        // Each list needs a chosen item, and FillList leaves a refilled list with none.
        return cboFamily->currentIndex() >= 0 && cboGenus->currentIndex() >= 0 && cboSpecies->currentIndex() >= 0;
    case AutoScriptSource::ObjectFile:
        return true;
    case AutoScriptSource::None:
        break;
    }
    return false;
}

QString frmAutoScript::ChosenClass() const
{
    return ClassText(txtFamily->text(), txtGenus->text(), txtSpecies->text());
}

bool frmAutoScript::ClassNumbersInRange()
{
    // Only Creatures 1 takes typed numbers; the lists hold numbers the game returned.
    if (Source() != AutoScriptSource::Creatures1)
        return true;
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Family", txtFamily}, {"Genus", txtGenus}, {"Species", txtSpecies}};
    for (const auto& [name, box] : boxes) {
        // For example, "300" in Family brings up the message for Family, focuses and selects that
        // box, and stops at the first bad box.
        if (IsClassNumber(box->text()))
            continue;
        platform::ShowMessageBox(std::string("The ") + name + " number must be from 0 to 255.", kZephydTitle,
                                 platform::MessageIcon::Exclamation);
        box->setFocus();
        ui_common::SelectAllText(box);
        return false;
    }
    return true;
}

void frmAutoScript::Build()
{
    // building_ blocks a second Build while one runs; a missing class or output type quietly does
    // nothing.
    if (building_ || !HasUsableClass() || (!optTypeCOB->isChecked() && !optTypeRCB->isChecked()) ||
        !ClassNumbersInRange())
        return;
    const bool built = RunBuild();
    // A cancel outranks the result. building_ is already false here, so the base close is called
    // directly.
    if (cancelRequested_)
        QDialog::reject();
    else if (built)
        accept();
    else
        SetStatus(Text("Ready..."));
}

bool frmAutoScript::RunBuild()
{
    // A scan from a game keeps the windows busy, all but Cancel, Esc and the
    // close box; the object file is picked in a dialog of its own first.
    std::optional<GameLinkBusy> busy;
    if (Source() != AutoScriptSource::ObjectFile)
        busy.emplace(cmdCancel);
    building_ = true;
    // Cleared so that the builder starts without a cancel pending.
    cancelRequested_ = false;
    // COB output extracts event scripts from a game; RCB output builds a remover.
    const bool built = optTypeCOB->isChecked() ? ExtractWorldScripts() : BuildRemoverScript();
    building_ = false;
    return built;
}

void frmAutoScript::reject()
{
    if (!building_) {
        QDialog::reject();
        return;
    }
    // The dialog closes in Build after the builder returns.
    cancelRequested_ = true;
    SetStatus(Text("Cancelling..."));
}

void frmAutoScript::closeEvent(QCloseEvent* event)
{
    if (building_) {
        reject();
        // Ignoring the event keeps the window open until the build has stopped.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool frmAutoScript::ExtractWorldScripts()
{
    switch (Source()) {
    case AutoScriptSource::Creatures1:
        return builder_.ExtractFromCreatures1(ChosenClass());
    case AutoScriptSource::Creatures2:
        return builder_.ExtractFromCreatures2(ChosenClass());
    // An object file never reaches here, since COB output disables that source.
    default:
        return false;
    }
}

bool frmAutoScript::PickObjectFile(document::COB& source)
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = "Select COB...";
    request.filter = kObjectFileFilter;
    request.filterIndex = 1;
    request.defaultExtension = "cob";
    request.flags = platform::OFN_LONGNAMES | platform::OFN_EXPLORER | platform::OFN_PATHMUSTEXIST |
                    platform::OFN_FILEMUSTEXIST | platform::OFN_HIDEREADONLY;
    const platform::FileDialogResult chosen = platform::ShowFileDialog(request);
    if (!chosen.accepted || chosen.paths.empty())
        return false;
    // A file that cannot be read gives no object scripts; its reader has said why.
    source.LoadCOBFile(chosen.Path());
    return true;
}

bool frmAutoScript::BuildRemoverScript()
{
    builder_.EnsureSelectedAgent();
    switch (Source()) {
    case AutoScriptSource::ObjectFile:
        // When the edited document's COBType is 1, the scripts come from a file picked now;
        // otherwise from the edited document itself.
        if (cob_.COBType() == 1) {
            document::COB source;
            return PickObjectFile(source) && builder_.RemoverFromObjectScripts(source);
        }
        return builder_.RemoverFromObjectScripts(cob_);
    case AutoScriptSource::Creatures1:
        return builder_.RemoverFromCreatures1(ChosenClass());
    case AutoScriptSource::Creatures2:
        return builder_.RemoverFromCreatures2(ChosenClass());
    case AutoScriptSource::None:
        break;
    }
    return false;
}

} // namespace scripting
