#include "frm_command_line_interface.h"

#include "command_history.h"
#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/text_box_routines.h"
#include "core/ui_common/window_placement.h"
#include "platform/message_box.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/text_codec.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace scripting {

namespace {

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

template <typename Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(Text(name));
    return control;
}

const char kNewScript[] = "inst,,endm";
constexpr int kNewScriptCaret = 5;

// A script may run to a hundred thousand characters, which the box lays out
// and draws whole on every change and repaint. The games' scripts are Western
// European text, where shaping and kerning only polish the look: without them
// the box takes such a script several times faster. And the box's width comes
// from its own minimum, never from the history's scripts, however long.
void SuitToLongScripts(QComboBox& box)
{
    QFont font = box.font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    box.setFont(font);
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

frmCommandLineInterface::frmCommandLineInterface(QWidget* mainWindow, bool& alwaysOnTop,
                                                 std::int32_t useCreaturesVersion, QString helpFile,
                                                 MacroSender send, platform::RegistryStore& store)
    : QDialog(nullptr),
      mainWindow_(mainWindow),
      CLIAlwaysOnTop(alwaysOnTop),
      helpFile_(std::move(helpFile)),
      send_(std::move(send)),
      store_(store)
{
    setObjectName(Text("frmCommandLineInterface"));
    setWindowTitle(Text("Command Line Interface"));
    setWindowFlags(ui_common::FixedBorderFlags());
    CreateControls();
    ArrangeControls();

    chkCreatures2->setChecked(useCreaturesVersion == 2);
    history_ = LoadCommandHistory(store_);
    ShowHistory();
    txtString()->setText(Text(kNewScript));
    txtString()->setCursorPosition(kNewScriptCaret);
    chkAlwaysOnTop->setChecked(CLIAlwaysOnTop);
    AlwaysOnTopClicked(chkAlwaysOnTop->isChecked());

    ui_common::CentreOnScreen(*this);
}

frmCommandLineInterface::~frmCommandLineInterface()
{
    ui_common::DetachFromChildren(*this);
}

frmCommandLineInterface* frmCommandLineInterface::Open(QWidget* mainWindow, bool& alwaysOnTop,
                                                       std::int32_t useCreaturesVersion, QString helpFile,
                                                       MacroSender send)
{
    auto* console = new frmCommandLineInterface(mainWindow, alwaysOnTop, useCreaturesVersion, std::move(helpFile),
                                                std::move(send));
    console->setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow != nullptr) {
        console->mainWindowPlace_ = mainWindow->pos();
        mainWindow->hide();
    }
    console->show();
    return console;
}

void frmCommandLineInterface::CreateControls()
{
    lblMacro = Named(new QLabel(Text("&Macro:"), this), "lblMacro");
    cboScript = Named(new QComboBox(this), "cboScript");
    cmdExecute = Named(new QPushButton(Text("&Execute"), this), "cmdExecute");
    cmdClose = Named(new QPushButton(Text("&Close"), this), "cmdClose");
    cmdHelp = Named(new QPushButton(Text("&Help"), this), "cmdHelp");
    lblReply = Named(new QLabel(Text("&Reply:"), this), "lblReply");
    txtReply = Named(new QPlainTextEdit(this), "txtReply");
    chkCreatures2 = Named(new QCheckBox(Text("Creatures &2"), this), "chkCreatures2");
    chkAlwaysOnTop = Named(new QCheckBox(Text("&Always On Top"), this), "chkAlwaysOnTop");

    cboScript->setEditable(true);
    cboScript->setInsertPolicy(QComboBox::NoInsert);
    cboScript->setDuplicatesEnabled(true);
    // What is typed is sent as typed: the history is chosen from its list, never
    // completed into the text. And a pasted script stays whole, however long;
    // the game link says when one is too long for it.
    cboScript->setCompleter(nullptr);
    cboScript->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    cboScript->lineEdit()->installEventFilter(this);
    SuitToLongScripts(*cboScript);
    lblMacro->setBuddy(cboScript);
    lblReply->setBuddy(txtReply);
    txtReply->setReadOnly(true);
    txtReply->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtReply->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReply->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdExecute->setDefault(true);
    for (QPushButton* button : {cmdClose, cmdHelp})
        button->setAutoDefault(false);

    connect(cmdExecute, &QPushButton::clicked, this, &frmCommandLineInterface::Execute);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, &frmCommandLineInterface::Help);
    connect(chkAlwaysOnTop, &QCheckBox::clicked, this, &frmCommandLineInterface::AlwaysOnTopClicked);
}

void frmCommandLineInterface::ArrangeControls()
{
    const int textWidth = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60;
    cboScript->setMinimumWidth(textWidth);
    txtReply->setMinimumSize(textWidth, fontMetrics().lineSpacing() * 10);

    auto* buttons = new QVBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{cmdClose, cmdHelp, chkCreatures2, chkAlwaysOnTop})
        buttons->addWidget(control);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblMacro, 0, 0);
    layout->addWidget(cboScript, 1, 0);
    layout->addWidget(cmdExecute, 1, 1);
    layout->addWidget(lblReply, 2, 0);
    layout->addWidget(txtReply, 3, 0);
    layout->addLayout(buttons, 3, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* frmCommandLineInterface::txtString() const
{
    return cboScript->lineEdit();
}

void frmCommandLineInterface::ShowHistory()
{
    const QString text = txtString()->text();
    cboScript->clear();
    cboScript->addItems(history_);
    txtString()->setText(text);
}

void frmCommandLineInterface::Execute()
{
    const QString script = txtString()->text();
    // The games take their scripts as Windows-1252 bytes: a character without
    // one is shown to be mended, and nothing is sent.
    if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(script)) {
        ui_common::SelectFirstCharacterOutsideCp1252(txtString());
        platform::ShowMessageBox(ui_common::UnsendableCharacterMessage(*refused), kZephydTitle,
                                 platform::MessageIcon::Exclamation);
        txtString()->setFocus();
        return;
    }
    AddToCommandHistory(history_, script);
    scriptsSent_.append(script);
    ShowHistory();
    cboScript->setCurrentIndex(0);
    QString reply;
    // A failed send has been reported by the link; the reply is shown as it stands.
    if (send_)
        send_(chkCreatures2->isChecked() ? 2 : 1, script, reply);
    txtReply->setPlainText(reply);
    txtString()->selectAll();
}

void frmCommandLineInterface::Help()
{
    const QLineEdit* box = txtString();
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const QString word = ui_common::GetWordAtCursor(box->text(), start, box->selectionLength());
    platform::ShowHelpForWord(helpFile_, word);
}

void frmCommandLineInterface::AlwaysOnTopClicked(bool checked)
{
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, checked);
    if (wasVisible)
        show();
    CLIAlwaysOnTop = checked;
}

void frmCommandLineInterface::keyPressEvent(QKeyEvent* event)
{
    // Esc asks for help here; the console closes only by Close or its close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Help();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmCommandLineInterface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtString() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            Help();
            return true;
        }
        if (IsEnter(*key)) {
            cmdExecute->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCommandLineInterface::reject()
{
    close();
}

void frmCommandLineInterface::closeEvent(QCloseEvent* event)
{
    SaveCommandHistory(store_, HistoryWithScriptsSent(store_, scriptsSent_));
    if (mainWindow_) {
        // Put back where it was: a window manager places a window shown
        // again as it likes unless the program names the place.
        if (mainWindowPlace_)
            mainWindow_->move(*mainWindowPlace_);
        mainWindow_->show();
    }
    event->accept();
}

} // namespace scripting
