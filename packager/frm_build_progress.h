#pragma once

#include "core/package/build_progress.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace packager {

// The window a build or an extract runs under: its caption, a bar and a line
// of the files and bytes done of the total, and Cancel. It is modal, so that
// the builder's window takes no input while the work runs (keys pressed
// meanwhile go nowhere), and the work itself runs on a thread of its own.
// Cancel, Escape and the close box ask the work to stop; the window stays
// until it has.
class frmBuildProgress : public QDialog {
    Q_OBJECT
public:
    frmBuildProgress(const QString& caption, const package::BuildProgress& progress, std::function<void()> cancel,
                     QWidget* parent);

    // Runs work on a thread of its own under a frmBuildProgress window of
    // parent, and returns once work has returned. work reports to progress,
    // and stops soon after progress is cancelled.
    static void Run(QWidget* parent, package::BuildProgress& progress, const std::function<void()>& work,
                    const QString& caption = QStringLiteral("Building package..."));

    // For work: runs call on the windows' thread, and returns once it has, so
    // that work can ask a question in a box while the window shows.
    static void OnWindowThread(const std::function<void()>& call);

    void reject() override;

private:
    void ShowProgress();
    void Finish();

    const package::BuildProgress& progress_;
    std::function<void()> cancel_;
    bool finished_ = false;
    QLabel* lblProgress_ = nullptr;
    QProgressBar* barProgress_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QTimer* refresh_ = nullptr;
};

} // namespace packager
