/*
 * A modal script editor window. Display loads the text, the placement and the formatting from the
 * context's settings, runs the dialog, and hands text back only when a save went through. Key
 * presses on the text box pass through eventFilter to HandleKey for help, auto-indent, block
 * indent and select-all. The Tools menu opens the insert dialogs, and each result is inserted only
 * if it can be stored as game text. Saving needs text that is all Windows-1252 and whose commas
 * and square brackets survive the one-line form, and the placement is written back to the settings
 * on every close.
 */
#include "frm_script_editor.h"

#include "core/ui_common/detach_from_children.h"
#include "frm_attributes.h"
#include "frm_behaviour.h"
#include "frm_class.h"
#include "frm_script_editor_options.h"
#include "frm_stim.h"
#include "script_editor_font.h"
#include "insert_results.h"
#include "script_editor_limits.h"
#include "script_editor_placement.h"
#include "script_indent.h"
#include "script_text.h"

#include "core/document/script_forms.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/text_box_routines.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"
#include "platform/qt/help_viewer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace scripting {

namespace {

const char* const kTitle = "Zephyd";

// What the rest of "Line N " says of a bracket the script cannot keep.
std::string BracketRefusal(document::BracketFault::Kind kind)
{
    // Kind Unclosed gets the first text; every other kind gets the nested-bracket text.
    if (kind == document::BracketFault::Kind::Unclosed)
        return "opens a \"[\" that it does not close, which the script cannot keep: every comma after it would be "
               "text of the command. Close the text with \"]\" on the same line.";
    return "holds a \"[\" inside square brackets, which the script cannot keep: the first \"]\" closes the text, "
           "so what follows it is no longer text. Take out the inner \"[\".";
}

// The window's size when it has never been placed: 6375 x 4695 twips of text.
const QSize DesignTextSize(425, 313);

bool IsPlainKey(const QKeyEvent& key)
{
    // The keypad flag is ignored so that keypad Enter counts as plain; Shift, Ctrl, Alt or Meta
    // makes a key not plain.
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QList<QRect> AvailableScreens()
{
    QList<QRect> screens;
    // The primary screen goes first, then the others; the list is empty when there is no screen.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    }
    return screens;
}

} // namespace

frmScriptEditor::frmScriptEditor(const ScriptEditorContext& context)
    : QDialog(context.owner), context_(context)
{
    setObjectName(QStringLiteral("frmScriptEditor"));
    setWindowTitle(QStringLiteral("Script Editor"));
    // Plain window flags give the dialog minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    txtScript = new QPlainTextEdit(this);
    txtScript->setObjectName(QStringLiteral("txtScript"));
    txtScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtScript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScript->setFont(QFont(QStringLiteral("Courier New"), 9));
    // The filter lets HandleKey see each key press before the text box does.
    txtScript->installEventFilter(this);
    // Any change sets the flag, including setPlainText, so Display clears it after loading the
    // text.
    connect(txtScript, &QPlainTextEdit::textChanged, this, [this] { changed_ = true; });
    layout->addWidget(txtScript);
    BuildMenus(menus);
}

frmScriptEditor::~frmScriptEditor()
{
    ui_common::DetachFromChildren(*this);
}

QAction* frmScriptEditor::AddAction(QMenu* menu, const QString& text, const char* name, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

void frmScriptEditor::BuildMenus(QMenuBar* menus)
{
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    connect(AddAction(file, QStringLiteral("Save and Close"), "mnuSaveAndClose", QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &frmScriptEditor::SaveAndClose);
    file->addSeparator();
    connect(AddAction(file, QStringLiteral("Close"), "mnuClose", QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, this, &QWidget::close);

    QMenu* tools = menus->addMenu(QStringLiteral("&Tools"));
    connect(AddAction(tools, QStringLiteral("&Options..."), "mnuOptions"), &QAction::triggered, this,
            &frmScriptEditor::ShowOptions);
    tools->addSeparator();
    connect(AddAction(tools, QStringLiteral("A&ttributes..."), "mnuAttributes", QKeySequence(Qt::CTRL | Qt::Key_T)),
            &QAction::triggered, this, &frmScriptEditor::InsertAttributes);
    // Kept as a member so that Display can enable it only for cobType 2.
    mnuBehaviour = AddAction(tools, QStringLiteral("&Behaviour..."), "mnuBehaviour", QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(mnuBehaviour, &QAction::triggered, this, &frmScriptEditor::InsertBehaviour);
    connect(AddAction(tools, QStringLiteral("C&lass..."), "mnuClass", QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, &frmScriptEditor::InsertClass);
    connect(AddAction(tools, QStringLiteral("St&im..."), "mnuStim", QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &frmScriptEditor::InsertStim);
}

bool frmScriptEditor::Display(const QString& sCaption, QString& sScript)
{
    setWindowTitle(sCaption);
    txtScript->setPlainText(sScript);
    saved_ = false;
    changed_ = false;

    // Clamped first, because placement and formatting read these values.
    ClampScriptEditorFormatting(context_.settings);
    LoadPlacement();
    ApplyFormatting();
    mnuBehaviour->setEnabled(context_.cobType == 2);
    txtScript->setFocus();

    exec();
    // saved_ is set only after TextCanBeStored passed, by SaveAndClose or by Yes in closeEvent,
    // and closeEvent then copied the text into handBack_.
    if (!saved_)
        return false;
    sScript = handBack_;
    saved_ = false;
    changed_ = false;
    return true;
}

void frmScriptEditor::LoadPlacement()
{
    const ScriptEditorSettings& settings = context_.settings;
    // The menu bar's height is added so that the text area gets the design size.
    const QSize designSize = DesignTextSize + QSize(0, layout()->menuBar()->sizeHint().height());
    // A negative left means the window was never placed. It is centred on the owner's frame, else
    // on the primary screen's free area, else at the origin. Example: an owner frame at (100, 100)
    // that is 800 wide puts a 425-wide window at x = 100 + 400 - 212 = 288.
    if (settings.ScriptEditorLeft < 0) {
        resize(designSize);
        const QRect around = context_.owner ? context_.owner->frameGeometry()
                                            : (QGuiApplication::primaryScreen()
                                                   ? QGuiApplication::primaryScreen()->availableGeometry()
                                                   : QRect(QPoint(0, 0), designSize));
        move(around.x() + around.width() / 2 - width() / 2, around.y() + around.height() / 2 - height() / 2);
    } else {
        // Stored as the frame's position and the window's own size, as they are put back.
        const QRect placement = PlacementOnScreens(StoredPlacement(settings), AvailableScreens(), designSize);
        resize(placement.size());
        move(placement.topLeft());
    }
    // Maximising after the resize and move keeps the stored geometry as the window's normal
    // geometry.
    if (settings.ScriptEditorMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmScriptEditor::ApplyFormatting()
{
    const ScriptEditorSettings& settings = context_.settings;
    txtScript->setFont(ScriptEditorFont(settings.ScriptEditorFontName, settings.ScriptEditorFontSize));
    ui_common::SetTabStops(txtScript, settings.ScriptEditorTabSize);
    // Repaints the text area so the new tab stops show at once.
    txtScript->viewport()->update();
}

bool frmScriptEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the text box are handled here; a true result consumes the key.
    if (watched == txtScript && event->type() == QEvent::KeyPress)
        return HandleKey(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool frmScriptEditor::HandleKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F1:
        // F1 with a modifier is passed on to the text box.
        if (!IsPlainKey(key))
            return false;
        ShowHelpForWordAtCaret();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter copies the indent; Enter with a modifier inserts a bare newline here instead
        // of passing the key on.
        if (IsPlainKey(key))
            NewLineWithIndent();
        else
            txtScript->insertPlainText(QStringLiteral("\n"));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Without a selection Tab and Shift+Tab are passed on, so the text box handles them
        // itself.
        if (!txtScript->textCursor().hasSelection())
            return false;
        // Outdents only when Shift is the sole modifier.
        IndentSelection(key.modifiers() == Qt::ShiftModifier);
        return true;
    case Qt::Key_A:
        if (key.modifiers() != Qt::ControlModifier)
            return false;
        txtScript->selectAll();
        return true;
    default:
        return false;
    }
}

void frmScriptEditor::IndentSelection(bool outdent)
{
    // IndentLines returns the whole new text and its new selection. Only the span that changed is
    // replaced, which assumes the text before the selection and after the new block is the same as
    // before. Example: an old text of 20 characters and a new one of 22 with the selection at 4
    // and 10 long give unchangedAfter 8 and oldBlockEnd 12, so old characters 4 to 12 become the
    // 10 new ones.
    QTextCursor cursor = txtScript->textCursor();
    const QString text = txtScript->toPlainText();
    const int start = cursor.selectionStart();
    const IndentedText result =
        IndentLines(text, start, cursor.selectionEnd() - start, context_.settings.ScriptEditorTabSize, outdent);
    const int unchangedAfter = static_cast<int>(result.text.size()) - result.selectionStart - result.selectionLength;
    const int oldBlockEnd = static_cast<int>(text.size()) - unchangedAfter;

    // One edit block makes the indent a single undo step.
    cursor.beginEditBlock();
    cursor.setPosition(result.selectionStart);
    cursor.setPosition(oldBlockEnd, QTextCursor::KeepAnchor);
    cursor.insertText(result.text.mid(result.selectionStart, result.selectionLength));
    cursor.endEditBlock();
    // The changed lines are selected again so that repeated Tab presses keep working on them.
    cursor.setPosition(result.selectionStart);
    cursor.setPosition(result.selectionStart + result.selectionLength, QTextCursor::KeepAnchor);
    txtScript->setTextCursor(cursor);
}

void frmScriptEditor::NewLineWithIndent()
{
    // The tab count is worked out from the text before the selection start; insertPlainText
    // replaces any selection.
    const int tabs = AutoIndentTabs(txtScript->toPlainText(), txtScript->textCursor().selectionStart());
    txtScript->insertPlainText(QStringLiteral("\n") + QString(tabs, u'\t'));
}

void frmScriptEditor::ShowHelpForWordAtCaret()
{
    platform::ShowHelpForWord(context_.helpFile, ui_common::GetWordAtCursor(txtScript));
}

void frmScriptEditor::InsertText(const QString& text)
{
    // Text is inserted only when CanStoreAsGameText accepts it.
    if (ui_common::CanStoreAsGameText(text, kTitle))
        txtScript->insertPlainText(text);
}

void frmScriptEditor::InsertAttributes()
{
    frmAttributes dialog(this, context_.cobType);
    const int16_t value = dialog.Display();
    // A negative value means the dialog was left without Insert.
    if (value >= 0)
        InsertText(QString::number(value));
}

void frmScriptEditor::InsertBehaviour()
{
    // Behaviour applies only to cobType 2; this check holds whatever the menu state.
    if (context_.cobType != 2)
        return;
    frmBehaviour dialog(this);
    int16_t click = 0;
    int16_t touch = 0;
    if (dialog.Display(click, touch))
        InsertText(BehaviourText(click, touch));
}

void frmScriptEditor::InsertClass()
{
    frmClass dialog(this);
    const int32_t value = dialog.Display();
    if (value >= 0)
        InsertText(QString::number(value));
}

void frmScriptEditor::InsertStim()
{
    frmStim dialog(this, context_.cobType, context_.games);
    const QString command = dialog.Display();
    // An empty command means the dialog was cancelled.
    if (!command.isEmpty())
        InsertText(command);
}

void frmScriptEditor::ShowOptions()
{
    ScriptEditorSettings& settings = context_.settings;
    frmScriptEditorOptions dialog(this);
    // The dialog writes into the settings through the references; formatting is reapplied only
    // when it reports a change.
    if (dialog.Display(settings.ScriptEditorTabSize, settings.ScriptEditorFontName, settings.ScriptEditorFontSize))
        ApplyFormatting();
}

void frmScriptEditor::SaveAndClose()
{
    // On refusal the editor stays open with the offending character selected.
    if (!TextCanBeStored())
        return;
    saved_ = true;
    // With saved_ set, closeEvent skips the question and copies the text into handBack_.
    close();
}

bool frmScriptEditor::TextCanBeStored()
{
    // The checks run in order: characters outside Windows-1252 first, then brackets and commas.
    const QString text = txtScript->toPlainText();
    const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(text);
    if (!refused)
        return CommasCanBeStored(text);
    ui_common::SelectFirstCharacterOutsideCp1252(txtScript);
    ui_common::ShowOutsideCp1252Refusal(*refused, kTitle);
    txtScript->setFocus();
    return false;
}

// The games' files keep a script in its one-line form, where a comma ends a
// command: a comma inside a command would be lost there, and square brackets
// that a line leaves open, or that open inside others, would move the ends of
// commands.
bool frmScriptEditor::CommasCanBeStored(const QString& text)
{
    // Every character has its one Windows-1252 byte here, so positions agree.
    const std::string script = platform::ToCp1252(text);
    // Bracket faults are checked first. A text that is a whole one-line script is then shown in
    // line form and accepted. Any other comma inside a command refuses the save.
    if (const std::optional<document::BracketFault> fault = document::FirstBracketFault(script)) {
        RefuseAt(script, fault->position, BracketRefusal(fault->kind));
        return false;
    }
    if (const std::optional<std::string> lines = document::LinesOfOneLineScript(script)) {
        // The text box is replaced, so the copy closeEvent takes into handBack_ holds the line
        // form.
        txtScript->setPlainText(ScriptToEditorText(*lines));
        return true;
    }
    const std::size_t comma = document::FirstCommaInCommands(script);
    if (comma == std::string::npos)
        return true;
    RefuseAt(script, comma, "holds a comma, which the script cannot keep: the games' files end each command with a "
                            "comma. Put each command on a line of its own.");
    return false;
}

// Shows "Line N " and the reason, with the character at position selected.
void frmScriptEditor::RefuseAt(const std::string& script, std::size_t position, const std::string& reason)
{
    const auto line = std::count(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(position), '\n') + 1;
    SelectCharacters(static_cast<int>(position), 1);
    platform::ShowMessageBox("Line " + std::to_string(line) + " " + reason, kTitle, platform::MessageIcon::Exclamation);
    txtScript->setFocus();
}

void frmScriptEditor::SelectCharacters(int position, int length)
{
    QTextCursor cursor = txtScript->textCursor();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    txtScript->setTextCursor(cursor);
}

void frmScriptEditor::reject()
{
    // Esc closes the way the close box does, asking first when the script changed.
    close();
}

void frmScriptEditor::closeEvent(QCloseEvent* event)
{
    // The question is asked only for unsaved changed text. Cancel keeps the editor open. Yes keeps
    // it open too if the text is refused. No discards the changes.
    if (!saved_ && changed_) {
        const platform::MessageAnswer answer = platform::ShowMessageBox(
            "Save changes to this script?", kTitle, platform::MessageIcon::Question,
            platform::MessageButtons::YesNoCancel);
        if (answer == platform::MessageAnswer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == platform::MessageAnswer::Yes) {
            if (!TextCanBeStored()) {
                event->ignore();
                return;
            }
            saved_ = true;
        } else {
            // Both flags are cleared so that Display returns false.
            saved_ = false;
            changed_ = false;
        }
    }
    if (saved_)
        handBack_ = txtScript->toPlainText();
    // The placement is stored on every close that goes ahead, saved or not.
    SavePlacement();
    event->accept();
}

void frmScriptEditor::SavePlacement()
{
    // The maximised state is read before showNormal, so it is stored as it was, and a minimised
    // window is restored so pos and size are its normal ones.
    const bool maximised = isMaximized();
    if (isMinimized())
        showNormal();
    StorePlacement(context_.settings, QRect(pos(), size()), maximised);
}

} // namespace scripting
