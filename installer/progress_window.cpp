#include "progress_window.h"

#include "dialog_units.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QWindow>

namespace installer {

namespace {

// Long enough for a window manager to map the window, short enough not to
// hold up an installation when there is none.
constexpr int kLongestWaitForScreenMs = 1000;

// The windows' own events (showing, painting), never the player's keys or clicks.
void RunWindowEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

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

void ProgressWindow::ShowOnScreen()
{
    show();
    const auto onScreen = [this] { return windowHandle() != nullptr && windowHandle()->isExposed(); };
    QElapsedTimer waited;
    waited.start();
    RunWindowEvents();
    while (!onScreen() && waited.elapsed() < kLongestWaitForScreenMs) {
        QThread::msleep(5);
        RunWindowEvents();
    }
}

void ProgressWindow::SetPosition(int index)
{
    bar_->setValue(index);
    RunWindowEvents();
}

void ProgressWindow::PaintNow()
{
    if (parentWidget() != nullptr)
        parentWidget()->repaint();
    repaint();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace installer
