#pragma once

#include "script_editor_context.h"

#include <QDialog>

#include <string>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace scripting {

// The modal script editor: a plain text box with block indent and outdent,
// automatic indent, help on the word at the caret and the insert dialogs.
class frmScriptEditor : public QDialog {
    Q_OBJECT
public:
    explicit frmScriptEditor(const ScriptEditorContext& context);
    ~frmScriptEditor() override;

    // Edits sScript under the caption; true after a save, sScript then holding
    // the edited text; false leaves it alone.
    bool Display(const QString& sCaption, QString& sScript);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildMenus(QMenuBar* menus);
    QAction* AddAction(QMenu* menu, const QString& text, const char* name, const QKeySequence& shortcut = {});
    void LoadPlacement();
    void ApplyFormatting();
    bool HandleKey(const QKeyEvent& key);
    void IndentSelection(bool outdent);
    void NewLineWithIndent();
    void ShowHelpForWordAtCaret();
    void InsertText(const QString& text);
    void InsertAttributes();
    void InsertBehaviour();
    void InsertClass();
    void InsertStim();
    void ShowOptions();
    void SaveAndClose();
    // False, with the refusal shown and the character selected, when the text
    // holds a character the games' files cannot, square brackets they would
    // read otherwise, or a comma in a command; a script in the one-line form
    // is first put one command a line.
    bool TextCanBeStored();
    bool CommasCanBeStored(const QString& text);
    void RefuseAt(const std::string& script, std::size_t position, const std::string& reason);
    void SelectCharacters(int position, int length);
    void SavePlacement();

    ScriptEditorContext context_;
    QPlainTextEdit* txtScript = nullptr;
    QAction* mnuBehaviour = nullptr;
    bool saved_ = false;
    bool changed_ = false;
    QString handBack_;
};

} // namespace scripting
