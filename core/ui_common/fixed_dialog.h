#pragma once

#include <Qt>

class QDialog;
class QString;

namespace ui_common {

// The flags of a window with a fixed border: a title bar with the system menu
// and a close box, no maximise button, a size the user cannot change. A dialog
// has no minimise button either; a main window passes Qt::Window, and
// Qt::WindowMinimizeButtonHint where it has one.
Qt::WindowFlags FixedBorderFlags(Qt::WindowFlags kind = Qt::Dialog);

// A small modal dialog with a fixed border, sized to its contents.
void MakeFixedDialog(QDialog* dialog, const QString& caption);

} // namespace ui_common
