/*
 * The main window owns the COB document and its DocumentView, fills the view from the document and
 * commits edits back to it. ShowCOB refills under the refilling_ flag, so focus moving between
 * rearranged boxes commits nothing. The layout follows COBType and whether an agent is chosen.
 * Edits are committed by eventFilter when a box loses focus, and by StoreActiveControl before
 * agent changes, the game switch and closing. A refused commit cancels those commands. Start runs
 * after construction: it loads settings, starts the timer, creates a document and shows the
 * window.
 */
#include "frm_zephyd.h"

#include "agent_combo_box.h"
#include "core/ui_common/detach_from_children.h"
#include "editor/document_commands/document_commands.h"
#include "document_view_builder.h"
#include "document_view_layout.h"
#include "field_commit.h"
#include "field_text.h"
#include "game_tool_commands.h"
#include "picture_view.h"
#include "save_rules.h"

#include "core/media/bitmap.h"
#include "core/media/game_palette.h"
#include "core/settings/unreadable_settings.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/path_routines.h"
#include "core/ui_common/text_box_routines.h"
#include "core/ui_common/window_placement.h"
#include "platform/message_box.h"
#include "platform/qt/program_start.h"
#include "platform/qt/text_codec.h"
#include "scripting/game_link/game_link.h"
#include "utility/corvisk_binding.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace editor {
namespace {

const char* const kTitle = "Zephyd";

// An absent script is listed like an empty one.
QString ListLine(const std::optional<std::string>& script)
{
    return ScriptListLine(script.value_or(std::string()));
}

void FillScriptList(QListWidget* list, const document::COB& cob, bool objectScripts)
{
    // Blocking signals keeps the selection handler, which updates the inject buttons, quiet while
    // the list is rebuilt.
    QSignalBlocker blocker(list);
    list->clear();
    // An absent count lists no scripts.
    const int count = objectScripts ? cob.nNumberOfObjectScripts().value_or(0) : cob.nNumberOfInstallScripts().value_or(0);
    for (int i = 0; i < count; ++i)
        list->addItem(ListLine(objectScripts ? cob.aObjectScripts(i) : cob.aInstallScripts(i)));
}

void SetOneLine(QListWidget* list, const std::optional<std::string>& script)
{
    QSignalBlocker blocker(list);
    list->clear();
    list->addItem(ListLine(script));
    // The single line is selected so its inject button can follow that selection.
    list->setCurrentRow(0);
}

template <typename Number>
QString NumberText(const std::optional<Number>& value)
{
    return value ? QString::number(*value) : QString();
}

// Only a differing text is written, which keeps the cursor and avoids a textChanged call to
// PictureSizeChanged.
void SetTextIfChanged(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

frmZephyd::frmZephyd(QWidget* parent)
    : QMainWindow(parent), cob_(std::make_unique<document::COB>())
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    BuildMenus();

    auto* container = new QWidget(this);
    // The view must be built before MainWindowFields reads its widget pointers.
    const QSize viewSize = BuildDocumentView(container, view_);
    fields_ = std::make_unique<DocumentFields>(MainWindowFields(view_));
    container->setFixedSize(viewSize);
    setCentralWidget(container);

    lblStatus_ = new QLabel(QStringLiteral("Ready..."), this);
    lblStatus_->setTextFormat(Qt::PlainText);
    lblStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(lblStatus_, 1);
    ctlTimer_ = new QTimer(this);
    // Once Start runs the timer, every 3000 ms it asks whether Creatures 2 is running.
    connect(ctlTimer_, &QTimer::timeout, this, [] { scripting::CheckCreatures2Running(); });

    ConnectView();
    InstallCommands();
    // The fixed size constraint holds the window at its content's size; the window flags offer no
    // maximise button either.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Last, so that the document view's Inject buttons are there to connect.
    new GameToolCommands(*this);
}

frmZephyd::~frmZephyd()
{
    ui_common::DetachFromChildren(*this);
}

void frmZephyd::BuildMenus()
{
    mnuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
    BuildFileMenu();
    mnuTools_ = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuHelp_ = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuToolsStartCreatures1_ = new QAction(QStringLiteral("Start Creatures &1"), this);
    mnuToolsStartCreatures2_ = new QAction(QStringLiteral("Start Creatures &2"), this);
    mnuToolsInjectCOB_ = new QAction(QStringLiteral("&Inject COB"), this);
    mnuToolsRemoveAgent_ = new QAction(QStringLiteral("&Remove Agent"), this);
}

void frmZephyd::BuildFileMenu()
{
    const auto item = [this](const QString& caption, void (frmZephyd::*slot)()) {
        QAction* action = mnuFile_->addAction(caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuFileNew_ = item(QStringLiteral("&New"), &frmZephyd::mnuFileNew_Click);
    mnuFileNew_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen_ = item(QStringLiteral("&Open..."), &frmZephyd::mnuFileOpen_Click);
    mnuFileOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFile_->addSeparator();
    mnuFileSave_ = item(QStringLiteral("&Save"), &frmZephyd::mnuFileSave_Click);
    mnuFileSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs_ = item(QStringLiteral("Save &As..."), &frmZephyd::mnuFileSaveAs_Click);
    mnuFile_->addSeparator();
    mnuFileImportCOS_ = item(QStringLiteral("&Import COS..."), &frmZephyd::mnuFileImportCOS_Click);
    mnuFileExportCOS_ = item(QStringLiteral("&Export COS..."), &frmZephyd::mnuFileExportCOS_Click);
    mnuFile_->addSeparator();
    // Four hidden slots for recent files, each click passing its index to mnuFileMRUFile_Click.
    for (int i = 0; i < 4; ++i) {
        QAction* action = mnuFile_->addAction(QString());
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, i] { mnuFileMRUFile_Click(i); });
        mnuFileMRUFile_[static_cast<size_t>(i)] = action;
    }
    mnuFileSeparator4_ = mnuFile_->addSeparator();
    mnuFileSeparator4_->setVisible(false);
    mnuFileExit_ = item(QStringLiteral("E&xit"), &frmZephyd::mnuFileExit_Click);
}

void frmZephyd::ConnectView()
{
    DocumentView& v = view_;
    // The combo box holds the focus for its line edit and gets its focus events.
    for (QWidget* box : fields_->Boxes(1) + fields_->Boxes(2)
                            + QList<QWidget*>{v.cboAgentName, v.txtPictureWidth, v.txtPictureHeight})
        box->installEventFilter(this);
    // The digit filter of the Creatures 1 numbers stays on the boxes in both layouts.
    for (QWidget* box : fields_->Boxes(1, true))
        ui_common::InstallNumericKeyFilter(box);

    // activated fires only on the user's choice, not on the programmatic index changes made under
    // blockers.
    connect(v.cboAgentName, &QComboBox::activated, this, &frmZephyd::cboAgentName_Click);
    connect(v.cmdAddAgent, &QPushButton::clicked, this, &frmZephyd::cmdAddAgent_Click);
    connect(v.cmdDeleteAgent, &QPushButton::clicked, this, &frmZephyd::cmdDeleteAgent_Click);
    connect(v.chkCreatures2COB, &QCheckBox::clicked, this, &frmZephyd::chkCreatures2COB_Click);
    connect(v.tabMain, &QTabWidget::currentChanged, this, &frmZephyd::tabMain_Click);
    connect(v.lstInstallScripts, &QListWidget::itemSelectionChanged, this,
            [this] { UpdateInjectButton(view_.lstInstallScripts); });
    connect(v.lstObjectScripts, &QListWidget::itemSelectionChanged, this,
            [this] { UpdateInjectButton(view_.lstObjectScripts); });
    connect(v.lstRemoverScripts, &QListWidget::itemSelectionChanged, this,
            [this] { UpdateInjectButton(view_.lstRemoverScripts); });
    connect(v.txtPictureWidth, &QLineEdit::textChanged, this, &frmZephyd::PictureSizeChanged);
    connect(v.txtPictureHeight, &QLineEdit::textChanged, this, &frmZephyd::PictureSizeChanged);
}

void frmZephyd::InstallCommands()
{
    DocumentView& v = view_;
    // Pending edits are handed to the combo box as a commit to run before it changes its choice.
    static_cast<AgentComboBox*>(v.cboAgentName)->SetCommitBeforeChoosing([this] { return StoreActiveControl(); });
}

void frmZephyd::Start(const QStringList& arguments, const ChooseDefaultGame& chooseDefaultGame)
{
    // Settings load first because the installed games gate the start commands and the layout's
    // inject commands.
    LoadSettings(settings_, chooseDefaultGame);
    ctlTimer_->start(3000);
    mnuToolsStartCreatures1_->setEnabled(settings_.Games.Creatures1Installed);
    mnuToolsStartCreatures2_->setEnabled(settings_.Games.Creatures2Installed);
    media::LoadCreaturesPalette();
    NewCOB();
    UpdateMRUMenu();
    dialogFolder_ = QDir::currentPath();
    ShowCOB();
    ui_common::CentreOnScreen(*this);
    show();
    // Processing events paints the window before a settings failure message or the loading of a
    // file from the command line.
    QCoreApplication::processEvents();
    if (settings_.ReadFailure)
        platform::ShowMessageBox(settings::UnreadableSettingsMessage(kTitle, *settings_.ReadFailure), kTitle);
    if (const std::optional<QString> path = LoadCobArgument(arguments))
        LoadCOB(*path);
}

QString frmZephyd::HelpFile() const
{
    return platform::FileBesideThisProgram(QStringLiteral("Zephyd.hlp"));
}

void frmZephyd::SetStatus(const QString& text)
{
    lblStatus_->setText(text);
}

scripting::ScriptEditorContext frmZephyd::ScriptEditorContext()
{
    return scripting::ScriptEditorContext{this, settings_.ScriptEditor, cob_->COBType(), HelpFile(), settings_.Games};
}

// ---- refill -------------------------------------------------------------

void frmZephyd::ShowCOB()
{
    // While the fields are refilled and rearranged the focus moves between
    // them; their texts then belong to no document, so nothing is committed.
    {
        // The rollback restores the previous value when the scope ends, so a nested refill leaves
        // the flag set.
        const QScopedValueRollback<bool> refilling(refilling_, true);
        RefillView();
    }
    SetStatus(QStringLiteral("Ready..."));
    emit cobShown();
}

void frmZephyd::RefillView()
{
    UpdateCaption();
    const document::COB& cob = *cob_;
    const LayoutMenuItems items{mnuFileImportCOS_, mnuFileExportCOS_, mnuToolsInjectCOB_, mnuToolsRemoveAgent_};
    if (cob.COBType() == 1) {
        ShowCreatures1();
        ApplyLayout(view_, items, ViewLayout::Creatures1, settings_.Games);
        // During Start the window is still hidden, so focus is placed only on later refills.
        if (isVisible()) {
            view_.txtCOBName->setFocus();
            view_.txtCOBName->selectAll();
        }
    } else if (cob.COBType() == 2) {
        const bool agent = ShowCreatures2();
        ApplyLayout(view_, items, agent ? ViewLayout::Creatures2WithAgent : ViewLayout::Creatures2WithoutAgent,
                    settings_.Games);
        if (isVisible() && view_.cboAgentName->isEnabled()) {
            view_.cboAgentName->setFocus();
            view_.cboAgentName->lineEdit()->selectAll();
        }
    }
}

void frmZephyd::ShowCreatures1()
{
    const document::COB& cob = *cob_;
    DocumentView& v = view_;
    fields_->ShowAll(cob);
    FillScriptList(v.lstObjectScripts, cob, true);
    FillScriptList(v.lstInstallScripts, cob, false);
    SetTextIfChanged(v.txtPictureWidth, NumberText(cob.nPicWidth()));
    const std::optional<int16_t> height = cob.nPicHeight();
    // A negative stored height is shown without its sign.
    SetTextIfChanged(v.txtPictureHeight, height ? QString::number(std::abs(int{*height})) : QString());
    DrawPicture();
    QSignalBlocker blocker(v.chkCreatures2COB);
    v.chkCreatures2COB->setChecked(false);
}

bool frmZephyd::ShowCreatures2()
{
    const document::COB& cob = *cob_;
    DocumentView& v = view_;
    {
        QSignalBlocker blocker(v.cboAgentName);
        v.cboAgentName->clear();
        for (int i = 0; i < cob.NumberOfAgents(); ++i)
            v.cboAgentName->addItem(platform::FromCp1252(cob.AgentName(i)));
        // A selected index beyond the list shows no selection.
        v.cboAgentName->setCurrentIndex(cob.SelectedAgent() < cob.NumberOfAgents() ? cob.SelectedAgent() : -1);
        if (cob.NumberOfAgents() == 0) {
            v.cboAgentName->clear();
            v.cboAgentName->setCurrentIndex(-1);
        }
        // With no agents the list is emptied and disabled, so there is no name to edit.
        v.cboAgentName->setEnabled(cob.NumberOfAgents() > 0);
    }
    // An agent counts only when the selected index lies within 0 to NumberOfAgents() - 1, e.g. 0
    // of 1 agent, not -1 or 1.
    const bool agent = cob.SelectedAgent() >= 0 && cob.SelectedAgent() < cob.NumberOfAgents();
    // Disabled boxes are skipped by both StoreControlValue and DocumentFields::Store, so empty
    // fields cannot be committed.
    for (QWidget* field : fields_->Boxes(2))
        field->setEnabled(agent);
    if (!agent) {
        fields_->ClearAll(2);
        for (QListWidget* list : {v.lstInstallScripts, v.lstRemoverScripts, v.lstObjectScripts, v.cboRequiredFiles}) {
            QSignalBlocker blocker(list);
            list->clear();
        }
        v.txtPictureWidth->clear();
        v.txtPictureHeight->clear();
        DrawPicture();
    } else {
        fields_->ShowAll(cob);
        SetOneLine(v.lstInstallScripts, cob.sInjectionScript());
        SetOneLine(v.lstRemoverScripts, cob.sRemoverScript());
        FillScriptList(v.lstObjectScripts, cob, true);
        SetTextIfChanged(v.txtPictureWidth, NumberText(cob.nPicWidth()));
        SetTextIfChanged(v.txtPictureHeight, NumberText(cob.nPicHeight()));
        DrawPicture();
        QSignalBlocker blocker(v.cboRequiredFiles);
        v.cboRequiredFiles->clear();
        for (int i = 0; i < cob.NumberOfRequiredFiles(); ++i)
            v.cboRequiredFiles->addItem(platform::FromCp1252(cob.RequiredFiles(i)));
    }
    QSignalBlocker blocker(v.chkCreatures2COB);
    // The check box follows the type without triggering chkCreatures2COB_Click.
    v.chkCreatures2COB->setChecked(true);
    return agent;
}

// ---- field commit -------------------------------------------------------

// The field a widget edits: the agent name's line edit stands for its list.
QWidget* frmZephyd::FieldOf(QWidget* control) const
{
    return control == view_.cboAgentName->lineEdit() ? view_.cboAgentName : control;
}

bool frmZephyd::StoreControlValue(QWidget* control)
{
    control = FieldOf(control);
    // A hidden field belongs to the other game's layout: its text is not the document's.
    if (refilling_ || control == nullptr || !control->isEnabled() || !control->isVisibleTo(this))
        return true;
    if (control == view_.cboAgentName) {
        const bool stored = CommitAgentName();
        UpdateCaption();
        return stored;
    }
    // Only the table's entry for the document's game is used, so a shared expiration box commits
    // the right value.
    const CommitResult result = fields_->Store(control, *cob_);
    if (result.changed)
        cob_->SetbChanged(true);
    else if (!result.keepsText)
        fields_->ShowStored(control, *cob_); // a refused text shows the stored value again
    // Only now: the box takes the focus from the field, whose commit then finds
    // the stored value; a text to mend is not committed again then (eventFilter).
    if (result.refusal)
        platform::ShowMessageBox(*result.refusal, kTitle, platform::MessageIcon::Exclamation);
    // The focus goes back to the refused box with the bad character selected.
    if (result.keepsText)
        ShowTextToMend(control);
    UpdateCaption();
    return !result.keepsText;
}

bool frmZephyd::StoreActiveControl()
{
    // The window's own field: a close from the window manager may come while
    // another window is the active one.
    QWidget* const focused = FieldOf(focusWidget());
    // If the focused field refuses, the other fields are not committed and the command stops.
    if (!StoreControlValue(focused))
        return false;
    // Then every other field of the layout: one that refused its text keeps
    // it, and the focus may have gone elsewhere since (another window came to
    // the front and went), but it still holds what the author typed.
    QList<QWidget*> fields = fields_->Boxes(cob_->COBType());
    // The agent list is not in the table, so in Creatures 2 it is committed before the other
    // fields.
    if (cob_->COBType() == 2)
        fields.prepend(view_.cboAgentName);
    // Each field is committed once, skipping the focused one already handled. The first refusal
    // stops the loop.
    for (QWidget* field : fields) {
        if (field != focused && !StoreControlValue(field))
            return false;
    }
    return true;
}

bool frmZephyd::CommitAgentName()
{
    document::COB& cob = *cob_;
    QComboBox* combo = view_.cboAgentName;
    const std::optional<std::string> name = cob.sCOBName();
    const int selected = cob.SelectedAgent();
    std::optional<char32_t> refused;
    // Only a chosen agent within the list, in a document that has a name, takes the typed name.
    if (name && selected >= 0 && selected < combo->count()) {
        refused = platform::FirstCharacterOutsideCp1252(combo->currentText());
        const std::string text = platform::ToCp1252(combo->currentText());
        if (!refused && text != *name && cob.SetsCOBName(text)) {
            QSignalBlocker blocker(combo);
            // The list entry is renamed too, so the popup shows the stored name.
            combo->setItemText(selected, combo->currentText());
            cob.SetbChanged(true);
        }
    }
    {
        QSignalBlocker blocker(combo);
        const QString shown = combo->currentText();
        // Setting the index replaces the edit text with the entry's name. Without an agent or
        // after a refusal, the typed text is put back.
        combo->setCurrentIndex(selected < combo->count() ? selected : -1);
        if (selected < 0 || refused)
            combo->setEditText(shown);
    }
    if (!refused)
        return true;
    ui_common::ShowOutsideCp1252Refusal(*refused, kTitle);
    ShowTextToMend(combo);
    return false;
}

void frmZephyd::cboAgentName_Click(int index)
{
    // Choosing the agent already selected does nothing.
    if (index == cob_->SelectedAgent())
        return;
    // The list shows the agent still chosen until the other fields are committed:
    // the chosen entry's name is no name typed for it.
    {
        QSignalBlocker blocker(view_.cboAgentName);
        view_.cboAgentName->setCurrentIndex(cob_->SelectedAgent());
    }
    // If a commit refuses, the list keeps showing the old agent and the selection stays.
    if (!StoreActiveControl())
        return;
    cob_->SetSelectedAgent(index);
    ShowCOB();
}

void frmZephyd::cmdAddAgent_Click()
{
    if (!StoreActiveControl())
        return;
    cob_->SetSelectedAgent(cob_->AddAgent());
    cob_->SetbChanged(true);
    ShowCOB();
}

void frmZephyd::cmdDeleteAgent_Click()
{
    if (!StoreActiveControl())
        return;
    // The index is read after the commit, which may have reset the list's index to the selected
    // agent.
    const int index = view_.cboAgentName->currentIndex();
    if (index < 0)
        return;
    cob_->DeleteAgent(index);
    // Deleting the last entry moves the selection to the new last one; deleting the only agent
    // leaves -1.
    if (cob_->SelectedAgent() >= cob_->NumberOfAgents())
        cob_->SetSelectedAgent(cob_->NumberOfAgents() - 1);
    cob_->SetbChanged(true);
    ShowCOB();
}

void frmZephyd::chkCreatures2COB_Click(bool checked)
{
    // Checked means Creatures 2, COBType 2; unchecked means Creatures 1.
    const int wanted = checked ? 2 : 1;
    if (cob_->COBType() == wanted)
        return;
    // A refused field reverts the check box, so it keeps matching the document's type.
    if (!StoreActiveControl()) {
        QSignalBlocker blocker(view_.chkCreatures2COB);
        view_.chkCreatures2COB->setChecked(!checked);
        return;
    }
    if (!checked) {
        const platform::MessageAnswer answer = platform::ShowMessageBox(
            "This will cause all but the current Agent to be discarded and the current Agent's COB Description "
            "and Remover Script to be discarded as well as the Injection picture to be reduced to 8 bit colour. "
            "Do you wish to continue?",
            kTitle, platform::MessageIcon::Critical, platform::MessageButtons::YesNo, 2);
        // Any answer other than Yes keeps the Creatures 2 document and its check box as they were.
        if (answer != platform::MessageAnswer::Yes) {
            QSignalBlocker blocker(view_.chkCreatures2COB);
            view_.chkCreatures2COB->setChecked(true);
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetStatus(checked ? QStringLiteral("Converting Creatures 1 to Creatures 2...")
                      : QStringLiteral("Converting Creatures 2 to Creatures 1..."));
    // Processing events shows the wait cursor and status text before the conversion.
    QCoreApplication::processEvents();
    cob_->SetCOBType(wanted);
    cob_->SetbChanged(true);
    SetStatus(QStringLiteral("Ready..."));
    QApplication::restoreOverrideCursor();
    ShowCOB();
}

void frmZephyd::tabMain_Click(int index)
{
    // Only a Creatures 2 document with scripts reacts. Tab 0 or 1 selects the first line of the
    // install or remover list and updates its button.
    if (cob_->COBType() != 2 || view_.lstInstallScripts->count() < 1)
        return;
    QListWidget* list = index == 0 ? view_.lstInstallScripts : index == 1 ? view_.lstRemoverScripts : nullptr;
    if (list == nullptr || list->count() < 1)
        return;
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    UpdateInjectButton(list);
}

void frmZephyd::UpdateInjectButton(QListWidget* list)
{
    const DocumentView& v = view_;
    // Any list other than the install and object lists maps to the remover button.
    QPushButton* button = list == v.lstInstallScripts ? v.cmdInjectInstallScript
                          : list == v.lstObjectScripts ? v.cmdInjectObjectScript
                                                       : v.cmdInjectRemoverScript;
    if (list->selectedItems().isEmpty()) {
        button->setEnabled(false);
        return;
    }
    const scripting::GameInstallations& games = settings_.Games;
    // Remover scripts are injected only into Creatures 2, whatever the document's type.
    if (list == v.lstRemoverScripts)
        button->setEnabled(games.Creatures2Installed);
    else
        button->setEnabled(cob_->COBType() == 1 ? games.Creatures1Installed : games.Creatures2Installed);
}

void frmZephyd::PictureSizeChanged(const QString& text)
{
    const QString trimmed = text.trimmed();
    // An empty size leaves the export button as it is.
    if (trimmed.isEmpty())
        return;
    // A text that is no number converts to 0 and disables export.
    view_.cmdPictureExport->setEnabled(trimmed.toInt() > 0);
}

// ---- caption and picture ------------------------------------------------

void frmZephyd::UpdateCaption()
{
    setWindowTitle(ComposeCaption(fileName_, cob_->bChanged()));
}

void frmZephyd::DrawPicture()
{
    PictureView* box = view_.picPicture;
    box->Clear();
    const media::Bitmap* picture = cob_->Picture();
    const int width = cob_->nPicWidth().value_or(0);
    const int height = cob_->nPicHeight().value_or(0);
    // Missing sizes count as 0, so nothing is drawn and the cleared box stays blank.
    if (picture == nullptr || width <= 0 || height <= 0)
        return;
    const std::vector<uint8_t> pixels = picture->GetPixelArray();
    if (pixels.empty())
        return;
    QPainter painter(&box->Canvas());
    // The pixel format follows the game: 8-bit indexed for Creatures 1, 565 for Creatures 2.
    const int imageType = cob_->COBType() == 1 ? media::kImageTypeIndexed8 : media::kImageType565;
    corvisk::DrawBitmapXY(&painter, 0, 0, imageType, picture->Width(), picture->Height(), pixels.data());
    painter.end();
    box->update();
}

// ---- file commands ------------------------------------------------------

void frmZephyd::closeEvent(QCloseEvent* event)
{
    // A refused field or a declined save keeps the window open.
    if (!StoreActiveControl() || !AskToSaveChanges()) {
        event->ignore();
        return;
    }
    // The timer stops before the settings are saved and Creatures is disconnected.
    ctlTimer_->stop();
    if (const std::optional<std::string> unsaved = settings::UnsavedSettingsMessage(kTitle, SaveSettings(settings_)))
        platform::ShowMessageBox(*unsaved, kTitle);
    scripting::DisconnectFromCreatures();
    event->accept();
}

bool frmZephyd::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool focusIn = event->type() == QEvent::FocusIn;
    // Only focus-in and focus-out events of widgets are handled here; everything else passes
    // through.
    if (widget == nullptr || (!focusIn && event->type() != QEvent::FocusOut))
        return QMainWindow::eventFilter(watched, event);
    // A menu opened over the field (its context menu, the window's menus)
    // neither leaves it nor enters it again: the text stays as typed, and
    // the menus' commands commit the field themselves.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return QMainWindow::eventFilter(watched, event);
    if (focusIn) {
        // A combo box's selection is made in its line edit.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            widget = combo->lineEdit();
        if (qobject_cast<QLineEdit*>(widget))
            QTimer::singleShot(0, widget, [widget] { SelectOnEntry(widget); });
        else
            SelectOnEntry(widget);
    } else if (widget != view_.txtPictureWidth && widget != view_.txtPictureHeight) {
        // A text to mend has been refused already: another window coming to
        // the front (the refusal's own box among them) does not refuse it again.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason || !HoldsTextToMend(widget))
            StoreControlValue(widget);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace editor
