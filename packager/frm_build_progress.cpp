/*
 * Shows a modal progress window while work runs on a thread of its own. A 100 ms timer polls the
 * shared progress counts into the bar and the text line, and Cancel only asks the work to stop.
 * The work's thread posts Finish back to the window's thread, and Finish closes the window.
 * OnWindowThread lets that work run calls on the application's thread and wait for them.
 */
#include "frm_build_progress.h"

#include "core/ui_common/fixed_dialog.h"
#include "packager_messages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace packager {

namespace {

// The bar counts tenths of a percent, so a share of 0.4567 shows as 456.
constexpr int kBarSteps = 1000;
constexpr int kRefreshMilliseconds = 100;

QString Bytes(std::uint64_t bytes)
{
    return QLocale().formattedDataSize(static_cast<qint64>(bytes));
}

} // namespace

frmBuildProgress::frmBuildProgress(const QString& caption, const package::BuildProgress& progress,
                                   std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), progress_(progress), cancel_(std::move(cancel))
{
    setObjectName(QStringLiteral("frmBuildProgress"));
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    setWindowFlags(ui_common::FixedBorderFlags());
    setModal(true);

    auto* lblCaption = new QLabel(caption, this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblProgress_ = new QLabel(this);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    lblProgress_->setTextFormat(Qt::PlainText);
    barProgress_ = new QProgressBar(this);
    barProgress_->setObjectName(QStringLiteral("barProgress"));
    barProgress_->setRange(0, kBarSteps);
    barProgress_->setMinimumWidth(320);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Enter pressed while the build runs must not stop it.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmBuildProgress::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel_);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(lblCaption);
    whole->addWidget(barProgress_);
    whole->addWidget(lblProgress_);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // The timer is a child of the window. ShowProgress runs once now, so the first paint already
    // shows counts.
    refresh_ = new QTimer(this);
    connect(refresh_, &QTimer::timeout, this, &frmBuildProgress::ShowProgress);
    refresh_->start(kRefreshMilliseconds);
    ShowProgress();
}

void frmBuildProgress::Run(QWidget* parent, package::BuildProgress& progress, const std::function<void()>& work,
                           const QString& caption)
{
    // The thread captures window by reference and posts to it, so build is joined before window
    // leaves this scope.
    frmBuildProgress window(caption, progress, [&progress] { progress.Cancel(); }, parent);
    std::thread build([&] {
        work();
        // Queued, so Finish runs on the window's thread inside exec; until then reject keeps the
        // window open, so exec returns only after work has.
        QMetaObject::invokeMethod(&window, [&window] { window.Finish(); }, Qt::QueuedConnection);
    });
    window.exec();
    build.join();
}

void frmBuildProgress::OnWindowThread(const std::function<void()>& call)
{
    // On the application's thread a blocking queued call would deadlock, so call runs directly.
    if (QThread::currentThread() == qApp->thread())
        call();
    else
        QMetaObject::invokeMethod(qApp, call, Qt::BlockingQueuedConnection);
}

void frmBuildProgress::ShowProgress()
{
    const auto counts = progress_.Now();
    // Capped, so neither the bar nor the text passes the total.
    const std::uint64_t bytesDone = std::min(counts.bytesDone, counts.bytes);
    // The share comes from bytes, else from files when no bytes are counted, else 0: 3 of 4 empty
    // files gives 750 steps.
    const double share = counts.bytes > 0   ? static_cast<double>(bytesDone) / static_cast<double>(counts.bytes)
                         : counts.files > 0 ? static_cast<double>(counts.filesDone) / static_cast<double>(counts.files)
                                            : 0.0;
    barProgress_->setValue(static_cast<int>(share * kBarSteps));
    lblProgress_->setText(QStringLiteral("%1 of %2 files, %3 of %4")
                              .arg(counts.filesDone)
                              .arg(counts.files)
                              .arg(Bytes(bytesDone), Bytes(counts.bytes)));
}

void frmBuildProgress::reject()
{
    if (finished_) {
        QDialog::reject();
        return;
    }
    // The timer stops so the cancelling text is not overwritten; the window stays until Finish.
    cancel_();
    cmdCancel_->setEnabled(false);
    lblProgress_->setText(QStringLiteral("Cancelling..."));
    refresh_->stop();
}

void frmBuildProgress::Finish()
{
    // Once set, a later reject closes the dialog the usual way.
    finished_ = true;
    refresh_->stop();
    accept();
}

} // namespace packager
