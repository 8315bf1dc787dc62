#pragma once

#include "document_view.h"
#include "editor/settings/zephyd_settings.h"

#include "core/document/cob.h"
#include "core/ui_common/document_file.h"
#include "scripting/script_editor/script_editor_context.h"
#include "platform/file_dialog.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;

namespace editor {

class DocumentFields;

// The main editor's window: the one open document (CurrentCOB and its path),
// the File menu, the status line, the Creatures 2 watch and the document view.
// The document commands and the game and tool commands are added by their own
// modules through the public members below.
class frmZephyd : public QMainWindow {
    Q_OBJECT
public:
    explicit frmZephyd(QWidget* parent = nullptr);
    ~frmZephyd() override;

    // Start-up: settings (asking chooseDefaultGame at a first start that finds
    // both games), the timer, the palette, a new document, the window shown,
    // then "-loadcob <path>" among the arguments (program name excluded).
    void Start(const QStringList& arguments, const ChooseDefaultGame& chooseDefaultGame = {});

    ZephydSettings& Settings() { return settings_; }
    document::COB& CurrentCOB() { return *cob_; }
    const QString& CurrentCOBFileName() const { return fileName_; }
    // The help file: the program folder followed by "/Zephyd.hlp".
    QString HelpFile() const;
    scripting::ScriptEditorContext ScriptEditorContext();

    DocumentView& View() { return view_; }
    QMenu* mnuFile() const { return mnuFile_; }
    QMenu* mnuTools() const { return mnuTools_; }
    QMenu* mnuHelp() const { return mnuHelp_; }
    // Items of the Tools menu whose state the window sets (start-up and every
    // refill); the Tools menu's own module puts them into mnuTools.
    QAction* mnuToolsStartCreatures1() const { return mnuToolsStartCreatures1_; }
    QAction* mnuToolsStartCreatures2() const { return mnuToolsStartCreatures2_; }
    QAction* mnuToolsInjectCOB() const { return mnuToolsInjectCOB_; }
    QAction* mnuToolsRemoveAgent() const { return mnuToolsRemoveAgent_; }
    QLabel* lblStatus() const { return lblStatus_; }
    void SetStatus(const QString& text);

    // Refills the whole view from the document and applies its layout.
    void ShowCOB();
    // Commits the text of one edit field into the document (nothing for other
    // controls). False when the field refused a text the file cannot hold:
    // the text stays, its first such character selected, for the author to mend.
    bool StoreControlValue(QWidget* control);
    // Commits the field being edited; every command runs this first, and stops
    // on false, so that nothing goes on as if the refused text had not been typed.
    bool StoreActiveControl();
    void UpdateCaption();
    void DrawPicture();

    // The file dialog of the window: opens in the dialog folder, which a
    // confirmed dialog leaves at the chosen file's folder.
    platform::FileDialogResult ShowFileDialog(platform::FileDialogRequest request);
    const QString& DialogFolder() const { return dialogFolder_; }
    void SetDialogFolder(const QString& folder) { dialogFolder_ = folder; }

    // File commands.
    void NewCOB();
    void LoadCOB(const QString& path);
    // False when nothing was saved (cancelled, or the write failed).
    bool SaveCOB(const QString& path);
    // Save: SaveCOB of the document's own path, which replaces a file that is
    // not the document's own only when the user allows it.
    bool SaveCurrentCOB();
    bool SaveCOBAs();
    void UpdateMRUMenu();

    QAction* mnuFileNew() const { return mnuFileNew_; }
    QAction* mnuFileOpen() const { return mnuFileOpen_; }
    QAction* mnuFileSave() const { return mnuFileSave_; }
    QAction* mnuFileSaveAs() const { return mnuFileSaveAs_; }
    QAction* mnuFileImportCOS() const { return mnuFileImportCOS_; }
    QAction* mnuFileExportCOS() const { return mnuFileExportCOS_; }
    QAction* mnuFileMRUFile(int index) const { return mnuFileMRUFile_.at(static_cast<size_t>(index)); }
    QAction* mnuFileSeparator4() const { return mnuFileSeparator4_; }
    QAction* mnuFileExit() const { return mnuFileExit_; }
    QTimer* ctlTimer() const { return ctlTimer_; }

signals:
    // After every refill of the view.
    void cobShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildFileMenu();
    void ConnectView();
    void InstallCommands();
    void RefillView();
    void ShowCreatures1();
    bool ShowCreatures2();
    QWidget* FieldOf(QWidget* control) const;
    bool CommitAgentName();
    void cboAgentName_Click(int index);
    void cmdAddAgent_Click();
    void cmdDeleteAgent_Click();
    void chkCreatures2COB_Click(bool checked);
    void tabMain_Click(int index);
    void UpdateInjectButton(QListWidget* list);
    void PictureSizeChanged(const QString& text);
    static platform::FileDialogRequest CosDialogRequest(platform::FileDialogKind kind, const char* title);
    // The save question; false when the command must stop.
    bool AskToSaveChanges();

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileImportCOS_Click();
    void mnuFileExportCOS_Click();
    void mnuFileMRUFile_Click(int index);
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();

    ZephydSettings settings_;
    std::unique_ptr<document::COB> cob_;
    QString fileName_;
    ui_common::DocumentFile documentFile_;
    QString dialogFolder_;
    int lastSaveFilterIndex_ = 1;
    bool refilling_ = false;

    DocumentView view_;
    std::unique_ptr<DocumentFields> fields_;
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuTools_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    QAction* mnuFileNew_ = nullptr;
    QAction* mnuFileOpen_ = nullptr;
    QAction* mnuFileSave_ = nullptr;
    QAction* mnuFileSaveAs_ = nullptr;
    QAction* mnuFileImportCOS_ = nullptr;
    QAction* mnuFileExportCOS_ = nullptr;
    std::array<QAction*, 4> mnuFileMRUFile_{};
    QAction* mnuFileSeparator4_ = nullptr;
    QAction* mnuFileExit_ = nullptr;
    QAction* mnuToolsStartCreatures1_ = nullptr;
    QAction* mnuToolsStartCreatures2_ = nullptr;
    QAction* mnuToolsInjectCOB_ = nullptr;
    QAction* mnuToolsRemoveAgent_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QTimer* ctlTimer_ = nullptr;
};

} // namespace editor
