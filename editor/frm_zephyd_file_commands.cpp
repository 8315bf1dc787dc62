// The File menu of the main window: new, open and the recent files, save and
// save as, and the COS import and export, with the file dialogs they ask.
#include "frm_zephyd.h"

#include "save_rules.h"

#include "core/ui_common/path_routines.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

namespace editor {
namespace {

const char* const kTitle = "Zephyd";

} // namespace

// The caller's flags are kept and three are added. The dialog opens in dialogFolder_ only when the
// request names no folder, which is why the commands set dialogFolder_ from their saved folder
// first. A cancelled dialog leaves dialogFolder_ as it was.
platform::FileDialogResult frmZephyd::ShowFileDialog(platform::FileDialogRequest request)
{
    request.flags |= platform::OFN_LONGNAMES | platform::OFN_EXPLORER | platform::OFN_HIDEREADONLY;
    if (request.initialFolder.empty())
        request.initialFolder = platform::ToUtf8(dialogFolder_);
    platform::FileDialogResult result = platform::ShowFileDialog(request);
    if (result.accepted && !result.paths.empty())
        dialogFolder_ = QFileInfo(platform::FromUtf8(result.Path())).absolutePath();
    return result;
}

// With the name cleared, a later Save reaches SaveCOBAs through SaveCOB's empty-path case. A
// UseCreaturesVersion other than 1 or 2 leaves the type Initialise gave. The changed flag and the
// view are left to the caller.
void frmZephyd::NewCOB()
{
    fileName_.clear();
    documentFile_.Forget();
    cob_->Initialise();
    if (settings_.UseCreaturesVersion == 1 || settings_.UseCreaturesVersion == 2)
        cob_->SetCOBType(settings_.UseCreaturesVersion);
}

// Reads into a fresh COB, so a failed read leaves the current document, its name and the view as
// they were. The compressed-copy refusal returns before the wait cursor is set, so there is
// nothing to restore on that path.
void frmZephyd::LoadCOB(const QString& given)
{
    const QString path = ui_common::DocumentPath(given);
    if (IsCompressedCopyPath(path)) {
        platform::ShowMessageBox(CompressedCopyRefusal(path), "Loading File...", platform::MessageIcon::Exclamation);
        return;
    }
    ui_common::TellOfKeptCopies(platform::ToUtf8(path), "Loading File...");
    SetStatus(QStringLiteral("Loading ") + path + QStringLiteral("..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the status line and wait cursor paint before the read blocks the window.
    QCoreApplication::processEvents();
    auto fresh = std::make_unique<document::COB>();
    std::string failure;
    // A failure with a message shows that message alone; one without gets the general box naming
    // the path.
    if (fresh->ReadCOBFile(platform::ToUtf8(path), failure)) {
        cob_ = std::move(fresh);
        fileName_ = path;
        documentFile_.OpenedFrom(platform::ToUtf8(path));
        settings_.RecentFiles.Add(platform::ToUtf8(path));
        UpdateMRUMenu();
        ShowCOB();
    } else if (!failure.empty()) {
        // One box: the reader's, which says why.
        platform::ShowMessageBox(failure, "Loading File...", platform::MessageIcon::Exclamation);
    } else {
        platform::ShowMessageBox("An error occurred while trying to load " + platform::ToUtf8(path) + ".", kTitle,
                                 platform::MessageIcon::Exclamation);
    }
    SetStatus(QStringLiteral("Ready..."));
    QApplication::restoreOverrideCursor();
}

// An empty path means the document has never been saved, so the user is asked for one. A
// compressed copy returns SaveCompressedCopy's result and skips the bookkeeping below. A failed
// write returns false with the document still marked changed.
bool frmZephyd::SaveCOB(const QString& given)
{
    if (given.isEmpty())
        return SaveCOBAs();
    const QString path = ui_common::DocumentPath(given);
    if (IsCompressedCopyPath(path))
        return SaveCompressedCopy(*cob_, path);
    if (!cob_->Save(platform::ToUtf8(path)))
        return false;
    cob_->SetbChanged(false);
    settings_.RecentFiles.Add(platform::ToUtf8(path));
    UpdateMRUMenu();
    fileName_ = path;
    documentFile_.SavedTo(platform::ToUtf8(path));
    UpdateCaption();
    return true;
}

// The dialog opens in the saved save folder, suggests the current file name, and starts on the
// filter SaveAsFilterIndex picks from that name and the last filter used. The filter and folder
// are remembered even when MaySaveAsTo then refuses the path.
bool frmZephyd::SaveCOBAs()
{
    dialogFolder_ = settings_.CurrentSaveFolder;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = "Save File As...";
    request.filter = "ZEP Files (*.zep)|*.zep|COB Files (*.cob)|*.cob|Compressed COB Files (*.cob.gz)|*.cob.gz|"
                     "RCB Files (*.rcb)|*.rcb|All Files (*.*)|*.*";
    request.filterIndex = SaveAsFilterIndex(fileName_, lastSaveFilterIndex_);
    request.fileName = platform::ToUtf8(ui_common::GetFileNameFromPath(fileName_));
    request.defaultExtension = "cob";
    request.flags = platform::OFN_PATHMUSTEXIST | platform::OFN_OVERWRITEPROMPT;
    const platform::FileDialogResult result = ShowFileDialog(request);
    if (!result.accepted || result.paths.empty())
        return false;
    lastSaveFilterIndex_ = result.filterIndex;
    const QString chosen = platform::FromUtf8(result.Path());
    settings_.CurrentSaveFolder = QFileInfo(chosen).absolutePath();
    if (!documentFile_.MaySaveAsTo(platform::ToUtf8(ui_common::DocumentPath(chosen)), kTitle))
        return false;
    return SaveCOB(chosen);
}

void frmZephyd::UpdateMRUMenu()
{
    bool any = false;
    // Four slots, one for each of RecentFiles.Item(0) to Item(3); a slot with no path is hidden.
    for (int i = 0; i < 4; ++i) {
        const QString path = platform::FromUtf8(settings_.RecentFiles.Item(i));
        QAction* action = mnuFileMRUFile_[static_cast<size_t>(i)];
        action->setVisible(!path.isEmpty());
        if (!path.isEmpty()) {
            // A "&" in the path is shown as itself, not as an access key.
            QString shown = path;
            // "C:/A&B.cob" in the first slot becomes "&1 C:/A&&B.cob", shown as "1 C:/A&B.cob"
            // with 1 as the access key.
            shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
            action->setText(QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + shown);
            any = true;
        }
    }
    // The separator shows only when at least one slot does.
    mnuFileSeparator4_->setVisible(any);
}

// An unchanged document asks nothing. Yes passes only if the save succeeded and the document is no
// longer marked changed, so a cancelled Save As or a failed write stops the command. No goes on,
// leaving the caller to drop the changes.
bool frmZephyd::AskToSaveChanges()
{
    if (!cob_->bChanged())
        return true;
    const platform::MessageAnswer answer = platform::ShowMessageBox(
        "Save changes to COB?", kTitle, platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel);
    if (answer == platform::MessageAnswer::Cancel)
        return false;
    if (answer == platform::MessageAnswer::Yes)
        return SaveCurrentCOB() && !cob_->bChanged();
    return true;
}

void frmZephyd::mnuFileNew_Click()
{
    if (!StoreActiveControl() || !AskToSaveChanges())
        return;
    NewCOB();
    // The fresh document starts unchanged, whatever Initialise and SetCOBType left in the flag,
    // before the view is refilled.
    cob_->SetbChanged(false);
    ShowCOB();
}

void frmZephyd::mnuFileOpen_Click()
{
    if (!StoreActiveControl() || !AskToSaveChanges())
        return;
    // The dialog opens in the saved load folder. The chosen folder is remembered before loading,
    // even if the load then fails.
    dialogFolder_ = settings_.CurrentLoadFolder;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = "Open File...";
    request.filter = "All Object Files (*.zep;*.cob;*.rcb)|*.zep;*.cob;*.rcb|ZEP Files (*.zep)|*.zep|"
                     "COB Files (*.cob)|*.cob|RCB Files (*.rcb)|*.rcb|All Files (*.*)|*.*";
    request.defaultExtension = "cob";
    request.flags = platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST;
    const platform::FileDialogResult result = ShowFileDialog(request);
    if (!result.accepted || result.paths.empty())
        return;
    const QString chosen = platform::FromUtf8(result.Path());
    settings_.CurrentLoadFolder = QFileInfo(chosen).absolutePath();
    LoadCOB(chosen);
}

bool frmZephyd::SaveCurrentCOB()
{
    // A document with no name skips the question and goes to SaveCOB's empty-path case, which asks
    // for a path.
    if (!fileName_.isEmpty() && !documentFile_.MaySaveTo(platform::ToUtf8(fileName_), kTitle))
        return false;
    return SaveCOB(fileName_);
}

void frmZephyd::mnuFileSave_Click()
{
    if (StoreActiveControl())
        SaveCurrentCOB();
}

void frmZephyd::mnuFileSaveAs_Click()
{
    if (StoreActiveControl())
        SaveCOBAs();
}

platform::FileDialogRequest frmZephyd::CosDialogRequest(platform::FileDialogKind kind, const char* title)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = "COS files (*.cos)|*.cos|All Files (*.*)|*.*";
    request.defaultExtension = "cos";
    // Open needs an existing file and folder; save only asks before replacing a file.
    request.flags = kind == platform::FileDialogKind::Open ? platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST
                                                           : platform::OFN_OVERWRITEPROMPT;
    return request;
}

void frmZephyd::mnuFileImportCOS_Click()
{
    if (!StoreActiveControl())
        return;
    const platform::FileDialogResult result =
        ShowFileDialog(CosDialogRequest(platform::FileDialogKind::Open, "Import COS File..."));
    if (!result.accepted || result.paths.empty())
        return;
    // Only a successful import marks the document changed and refills the view; a failure leaves
    // both as they were.
    if (cob_->ImportCOS(result.Path())) {
        cob_->SetbChanged(true);
        ShowCOB();
    }
}

void frmZephyd::mnuFileExportCOS_Click()
{
    if (!StoreActiveControl())
        return;
    const platform::FileDialogResult result =
        ShowFileDialog(CosDialogRequest(platform::FileDialogKind::Save, "Export Agent to COS File..."));
    if (!result.accepted || result.paths.empty())
        return;
    // Exporting leaves the document as it is, so it is neither marked changed nor shown again.
    cob_->ExportCOS(result.Path());
}

void frmZephyd::mnuFileMRUFile_Click(int index)
{
    if (!StoreActiveControl() || !AskToSaveChanges())
        return;
    // index is the slot number, 0 to 3, matching the slot's text; LoadCOB reports a file that
    // cannot be read.
    LoadCOB(platform::FromUtf8(settings_.RecentFiles.Item(index)));
}

void frmZephyd::mnuFileExit_Click()
{
    // Commits the edited field first, and a refused text keeps the window open.
    if (StoreActiveControl())
        close();
}

} // namespace editor
