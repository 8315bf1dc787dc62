#pragma once

#include "core/ui_common/document_file.h"
#include "frambly_settings.h"
#include "sprite_document.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMimeData;
class QRadioButton;

namespace frambly {

class SpriteView;

// The sprite file editor's main window: one sprite document at a time, its file
// commands, the sprite type with conversion of the whole document, recent
// files, and the picture area (SpriteView).
//
// The import, export, clipboard, animation and converter commands are present
// and reach their menu items; their behaviour connects to those items, to the
// document, the view (selection, insert position, redraw) and the animation frame.
class frmFrambly : public QMainWindow {
    Q_OBJECT

public:
    explicit frmFrambly(QWidget* parent = nullptr);
    ~frmFrambly() override;

    // Start-up: settings, palette, the window shown, then a file named on the
    // command line (the program's arguments, the program first).
    void Start(const QStringList& arguments);
    // Reads a sprite file and, when that succeeds, makes it the document.
    void OpenSpriteFile(const QString& sFilename);

    SpriteDocument& Document() { return document_; }
    FramblySettings& Settings() { return settings_; }
    SpriteView* View() const { return view_; }
    QGroupBox* AnimationFrame() const { return fraAnimation_; }
    QLabel* StatusLine() const { return lblStatus_; }

    // The document was changed: the title gets its "*".
    void MarkChanged();
    // Every control in line with the document; the current view redrawn.
    void RefreshDisplay();
    void UpdateWindowTitle();
    void SetStatus(const QString& text);
    bool IsSpriteTypeChosen() const;
    // A file named on the command line; one that cannot be opened says why.
    void OpenStartFile(const QString& path);
    // The hourglass and a status text while a file is read or written, then "Ready...".
    void BeginBusy(const QString& status);
    void EndBusy();

    // The menu items, by their names (mnuEditImport, mnuEditCopy, ...).
    QAction* MenuItem(const char* name) const;

    // The dialogs that write or bring in files beside the document.
    enum class DocumentDialog { SaveAs, Import, Export };
    // Where such a dialog starts: its remembered folder (a default folder, or
    // one chosen in it before), else the open document's folder.
    std::string DialogFolder(DocumentDialog dialog) const;
    // A dialog was confirmed: its folder is remembered from now on.
    void RememberDialogFolder(DocumentDialog dialog, const std::string& folder);

signals:
    // A document was opened or made new (after the view was reset).
    void documentReplaced();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    void PassFileDragsToTheWindow();
    void SetTabOrder();
    void TabToTheCheckedType(QObject* entered, Qt::FocusReason reason);
    QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption,
                         const QKeySequence& shortcut = QKeySequence());
    // An item whose key the grid handles: the menu shows the key, which works only there.
    QAction* AddGridKeyItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key);

    void UpdateMRUMenu();
    bool QuerySaveChanges();
    bool SaveFile();
    bool SaveFileAs();
    bool RefuseUnsavable();
    bool SaveTo(const QString& fileName);
    void ConvertTo(int spriteType);
    void ShowSpriteTypeOption();

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileMRUFile_Click(int index);
    void mnuHelpTopics_Click();
    void mnuHelpAbout_Click();
    void mnuToolsPreferences_Click();

    SpriteDocument document_;
    ui_common::DocumentFile documentFile_;
    FramblySettings settings_;
    std::array<bool, 3> dialogFolderChosen_{}; // by DocumentDialog
    QString helpFile_;

    SpriteView* view_ = nullptr;
    QGroupBox* fraSpriteType_ = nullptr;
    QButtonGroup* spriteTypeGroup_ = nullptr;
    std::array<QRadioButton*, 3> typeOptions_{}; // optSPR, optS16555, optS16565
    QGroupBox* fraAnimation_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    std::array<QAction*, settings::MRUFiles::kCount> mnuFileMRUFile_{};
    QAction* mnuFileSeparator2_ = nullptr;
    QAction* mnuViewZoom_ = nullptr;
};

// A drop the window opens: exactly one local file named ".spr" or ".s16" (any case).
std::optional<QString> DroppedSpriteFile(const QMimeData* data);

} // namespace frambly
