#pragma once

#include <QStringList>

#include <memory>
#include <string>

class QFileDialog;

namespace platform {

struct FileDialogRequest;

// Shows every later file dialog and folder picker as a QFileDialog over the
// active window.
void InstallQtFileDialog();

// "Text (*.txt)|*.txt|All|*.*" as QFileDialog's name filters: each a name and
// the patterns that files are matched with.
QStringList QtNameFilters(const std::string& filter);

// The folder the dialog opens in: the one asked for, or the process's current
// folder; the home folder when that folder no longer exists.
QString DialogStartFolder(const FileDialogRequest& request);

// The dialog as it is shown, before it runs; its filter list shows each
// filter's label.
std::unique_ptr<QFileDialog> CreateQtFileDialog(const FileDialogRequest& request);

} // namespace platform
