#pragma once

#include <QDialog>

namespace installer {

// "About Deployra". OK, Enter and the close box end it; Escape does nothing.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner);
    ~AboutDialog() override;

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace installer
