#include "qt_file_dialog.h"

#include "../file_dialog.h"
#include "text_codec.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {

QString NameFilter(const FileFilter& filter)
{
    QStringList patterns;
    for (const auto& pattern : filter.patterns)
        patterns << FromUtf8(pattern);
    return FromUtf8(filter.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

void ApplyFlags(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (request.kind == FileDialogKind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return;
    }
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
        return;
    }
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((request.flags & OFN_ALLOWMULTISELECT) != 0 ? QFileDialog::ExistingFiles
                       : (request.flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
}

QString StartFolder(const FileDialogRequest& request)
{
    if (request.kind == FileDialogKind::Folder && QDir(FromUtf8(request.fileName)).exists())
        return FromUtf8(request.fileName);
    return request.initialFolder.empty() ? QDir::currentPath() : FromUtf8(request.initialFolder);
}

FileDialogResult ShowQtDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), FromUtf8(request.title), StartFolder(request));
    ApplyFlags(dialog, request);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(FromUtf8(request.defaultExtension));
    if (request.kind != FileDialogKind::Folder && !request.fileName.empty())
        dialog.selectFile(FromUtf8(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FileDialogResult result;
    result.accepted = true;
    for (const QString& file : dialog.selectedFiles())
        result.paths.push_back(ToUtf8(QDir::cleanPath(file)));
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = 1;
    if ((request.flags & OFN_NOCHANGEDIR) == 0 && request.kind != FileDialogKind::Folder)
        QDir::setCurrent(QFileInfo(dialog.selectedFiles().front()).absolutePath());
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

void InstallQtFileDialog()
{
    SetFileDialogHandler(ShowQtDialog);
}

} // namespace platform
