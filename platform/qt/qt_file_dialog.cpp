/*
 * Turns a FileDialogRequest into a QFileDialog and its outcome back into a FileDialogResult.
 * CreateQtFileDialog picks the start folder, forces Qt's own dialog, sets modes from the kind and
 * the OFN_ flags, then the name filters, their shown labels and the default suffix, and last
 * proposes a file name. ShowQtDialog, which InstallQtFileDialog makes the file dialog handler,
 * runs that dialog, cleans each chosen path, reports the chosen filter as a 1-based index, and
 * moves the current folder to the first choice unless asked not to.
 */
#include "qt_file_dialog.h"

#include "../file_dialog.h"
#include "text_codec.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

QString NameFilter(const FileFilter& filter)
{
    QStringList patterns;
    for (const auto& pattern : MatchingPatterns(filter))
        patterns << FromUtf8(pattern);
    // A filter named Text with patterns *.txt and *.text gives "Text (*.txt *.text)".
    return FromUtf8(FilterName(filter)) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

void ApplyFlags(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (request.kind == FileDialogKind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Returns before any flag is read: a folder picker takes none of them.
        return;
    }
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The overwrite question is suppressed unless OFN_OVERWRITEPROMPT is set.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
        return;
    }
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Multiple selection wins over OFN_FILEMUSTEXIST; with neither flag, any name, existing or
    // not, is accepted.
    dialog.setFileMode((request.flags & OFN_ALLOWMULTISELECT) != 0 ? QFileDialog::ExistingFiles
                       : (request.flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The filter list shows the labels; the dialog matches with the name filters
// behind them, by position.
void ShowFilterLabels(QFileDialog& dialog, const std::vector<FileFilter>& filters)
{
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // Relabels only when the combo box exists under that object name and has one row per parsed
    // filter; otherwise the name-filter texts stay as shown.
    if (list == nullptr || list->count() != static_cast<int>(filters.size()))
        return;
    for (int i = 0; i < list->count(); ++i)
        list->setItemText(i, FromUtf8(FilterLabel(filters[static_cast<std::size_t>(i)])));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// A name typed without an extension gets that of the chosen file type, so the
// overwrite question already asks about the file that will be written.
void FollowChosenFilter(QFileDialog& dialog, const FileDialogRequest& request)
{
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (request.kind != FileDialogKind::Save || list == nullptr)
        return;
    // The request is copied into the lambda, which the connection keeps after this call returns;
    // the dialog is the connection's context, so the connection ends with it. Rows count from 0
    // while ExtensionToAdd takes a 1-based index.
    const auto suffixFor = [request, &dialog](int row) {
        dialog.setDefaultSuffix(FromUtf8(ExtensionToAdd(request, row + 1)));
    };
    // Sets the suffix for the row already selected, since no index change fires for it.
    suffixFor(list->currentIndex());
    QObject::connect(list, &QComboBox::currentIndexChanged, &dialog, suffixFor);
}

void ApplyFilters(QFileDialog& dialog, const FileDialogRequest& request)
{
    const QStringList names = QtNameFilters(request.filter);
    // Set even when there are no filters; FollowChosenFilter may replace it afterwards.
    if (request.kind == FileDialogKind::Save)
        dialog.setDefaultSuffix(FromUtf8(request.defaultExtension));
    if (names.isEmpty())
        return;
    dialog.setNameFilters(names);
    // filterIndex is 1-based; 0 or an index past the list keeps whatever Qt selected with
    // setNameFilters.
    if (request.filterIndex >= 1 && request.filterIndex <= names.size())
        dialog.selectNameFilter(names[request.filterIndex - 1]);
    ShowFilterLabels(dialog, ParseFileFilter(request.filter));
    FollowChosenFilter(dialog, request);
}

// A proposed name in a folder that is gone keeps its name in the start folder.
QString ProposedName(const FileDialogRequest& request)
{
    const QFileInfo proposed(FromUtf8(request.fileName));
    // Only an absolute name whose folder is missing is cut to its bare name: "/gone/report.txt"
    // becomes "report.txt" in the start folder; relative names and names in existing folders pass
    // unchanged.
    if (proposed.isAbsolute() && !IsFolder(proposed.absolutePath()))
        return proposed.fileName();
    return FromUtf8(request.fileName);
}

int ChosenFilter(const QFileDialog& dialog)
{
    // The combo box row is what the user last picked; rows are 0-based, so row 2 gives 3, and -1
    // (no row) gives 1.
    if (const auto* list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        return std::max(1, list->currentIndex() + 1);
    // indexOf gives -1 for no match, which also becomes 1.
    return std::max(1, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1);
}

FileDialogResult ShowQtDialog(const FileDialogRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = CreateQtFileDialog(request);
    // A cancelled dialog, or one with nothing selected, gives a default FileDialogResult.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    FileDialogResult result;
    result.accepted = true;
    for (const QString& file : dialog->selectedFiles())
        result.paths.push_back(ToUtf8(QDir::cleanPath(file)));
    result.filterIndex = ChosenFilter(*dialog);
    // The current folder moves to the first chosen file's folder unless OFN_NOCHANGEDIR is set; a
    // folder pick leaves it as it was.
    if ((request.flags & OFN_NOCHANGEDIR) == 0 && request.kind != FileDialogKind::Folder)
        QDir::setCurrent(QFileInfo(dialog->selectedFiles().front()).absolutePath());
    return result;
}

} // namespace

QStringList QtNameFilters(const std::string& filter)
{
    QStringList filters;
    for (const auto& each : ParseFileFilter(filter))
        filters << NameFilter(each);
    return filters;
}

QString DialogStartFolder(const FileDialogRequest& request)
{
    // A folder picker starts in the folder its fileName names; other dialogs use initialFolder.
    const QString wanted = FromUtf8(request.kind == FileDialogKind::Folder ? request.fileName : request.initialFolder);
    if (IsFolder(wanted))
        return QDir(wanted).absolutePath();
    // The current folder may have been removed under the process.
    const QString current = QDir::currentPath();
    // For an open or save dialog whose asked-for folder is missing, the home folder is used, not
    // the current one; a folder picker falls back to the current folder when it exists.
    if (IsFolder(current) && (request.kind == FileDialogKind::Folder || request.initialFolder.empty()))
        return current;
    return QDir::homePath();
}

std::unique_ptr<QFileDialog> CreateQtFileDialog(const FileDialogRequest& request)
{
    // The active window is the parent; with none active the dialog has no parent.
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), FromUtf8(request.title),
                                                DialogStartFolder(request));
    // The labels of the filter list are only ours to show in Qt's own dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    ApplyFlags(*dialog, request);
    ApplyFilters(*dialog, request);
    // A folder picker skips this, as its fileName already chose the start folder.
    if (request.kind != FileDialogKind::Folder && !request.fileName.empty())
        dialog->selectFile(ProposedName(request));
    return dialog;
}

void InstallQtFileDialog()
{
    SetFileDialogHandler(ShowQtDialog);
}

} // namespace platform
