#pragma once

#include <QStringList>

#include <string>

namespace platform {

// Shows every later file dialog and folder picker as a QFileDialog over the
// active window.
void InstallQtFileDialog();

// "Text (*.txt)|*.txt|All|*.*" as QFileDialog's name filters.
QStringList QtNameFilters(const std::string& filter);

} // namespace platform
