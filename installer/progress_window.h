#pragma once

#include <QDialog>

class QProgressBar;

namespace installer {

// The small window without a caption that shows the copy going on.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(int fileCount, QWidget* owner);

    void SetPosition(int index);

private:
    QProgressBar* bar_;
};

} // namespace installer
