/*
 * Builds the flags of a fixed-border window and applies them to a dialog, together with its
 * caption, modality and fixed sizing.
 */
#include "fixed_dialog.h"

#include <QDialog>
#include <QLayout>

namespace ui_common {

Qt::WindowFlags FixedBorderFlags(Qt::WindowFlags kind)
{
    return kind | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

void MakeFixedDialog(QDialog* dialog, const QString& caption)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(FixedBorderFlags());
    dialog->setModal(true);
    // A dialog with no layout keeps its size as set; one with a layout is held to the layout's
    // size.
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace ui_common
