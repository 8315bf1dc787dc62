#pragma once

#include <QDialog>

class QProgressBar;

namespace installer {

// The small window without a caption that shows the copy going on.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(int fileCount, QWidget* owner);

    // Shows the window and waits, a short time at most, until it is on
    // screen: the copy that follows runs without the event loop.
    void ShowOnScreen();

    void SetPosition(int index);

    // Paints this window and its owner at once, as a question that covered
    // them closes: the copy goes on without the event loop.
    void PaintNow();

protected:
    // It goes when the copy ends, never before.
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    QProgressBar* bar_;
};

} // namespace installer
