#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace scripting {

// Builds a class number from family, genus and species.
class frmClass : public QDialog {
    Q_OBJECT
public:
    explicit frmClass(QWidget* owner);
    ~frmClass() override;

    // The class number, or -1 when the dialog was left without Insert.
    int32_t Display();

private:
    QLineEdit* AddNumberBox(const QString& label, const char* name, int column);
    void Insert();

    QLineEdit* txtFamilyNumber = nullptr;
    QLineEdit* txtGenusNumber = nullptr;
    QLineEdit* txtSpeciesNumber = nullptr;
    QPushButton* cmdInsertClass = nullptr;
    bool cancelled_ = true;
    int32_t value_ = -1;
};

} // namespace scripting
