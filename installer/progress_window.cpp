#include "progress_window.h"

#include "dialog_units.h"

#include <QLabel>
#include <QProgressBar>

namespace installer {

ProgressWindow::ProgressWindow(int fileCount, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("IDD_PROGRESS"));
    const DialogUnits units(*this);
    setFixedSize(units.Size(187, 28));
    auto* text = new QLabel(QStringLiteral("Copying files..."), this);
    text->setObjectName(QStringLiteral("IDC_PROGRESSTEXT"));
    units.Place(*text, 5, 3, 135, 10);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("IDC_PROGRESSBAR"));
    bar_->setTextVisible(false);
    bar_->setRange(0, fileCount > 0 ? fileCount - 1 : 0);
    bar_->setValue(0);
    units.Place(*bar_, 5, 14, 177, 9);
}

void ProgressWindow::SetPosition(int index)
{
    bar_->setValue(index);
    // No events run during the copy; paint the bar now so the player sees it move.
    bar_->repaint();
}

} // namespace installer
