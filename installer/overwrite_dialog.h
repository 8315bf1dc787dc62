#pragma once

#include <QDialog>

class QLabel;

namespace installer {

// "Overwrite": asks whether an existing file may be replaced. Ends with 1 (Yes),
// 2 (Yes to all), 3 (No) or 4 (No to all); Enter answers No, Escape does nothing.
class OverwriteDialog : public QDialog {
    Q_OBJECT
public:
    OverwriteDialog(const QString& fileName, QWidget* owner);
    ~OverwriteDialog() override;

    // Shows the question modally and gives the answer.
    static int Ask(const QString& fileName, QWidget* owner);

    void reject() override {}

private:
    QPushButton* AddAnswer(const QString& text, int answer, int x);
};

} // namespace installer
