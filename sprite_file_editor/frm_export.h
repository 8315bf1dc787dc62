#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace frambly {

// What the export dialog asks for several images.
struct ExportChoices {
    int16_t nFileType = 0;       // an ExportFileType
    int16_t nOption = 1;         // 1 ask for each file name, 2 prefix and number
    std::string sPrefix;         // UTF-8
    int16_t nStartSuffixAt = 0;
    bool bPadWithZeroes = false;
    int16_t nHowManyZeros = 3;
};

// The dialog "Export": the target type and, for bitmaps, how the files are named.
class frmExport : public QDialog {
    Q_OBJECT
public:
    explicit frmExport(QWidget* owner);
    ~frmExport() override;

    // Shows the dialog modally with the given choices. False when the user
    // cancelled (the choices are then unchanged); true with the choices read back.
    bool Display(ExportChoices& choices);

    // The two halves of Display, for the window's tests.
    void ShowChoices(const ExportChoices& choices);
    ExportChoices ReadChoices() const;

private:
    void BuildControls();
    void ApplyEnablingRules();
    void PadWithZerosClicked();
    void BrowsePrefix();

    QLabel* lblFileType_ = nullptr;
    QComboBox* cboFileType_ = nullptr;
    QPushButton* cmdExport_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QGroupBox* fraFileNaming_ = nullptr;
    QRadioButton* optAskForFilename_ = nullptr;
    QRadioButton* optAutmaticallyName_ = nullptr;
    QLabel* lblPrefix_ = nullptr;
    QLineEdit* txtPrefix_ = nullptr;
    QPushButton* cmdBrowsePrefix_ = nullptr;
    QLabel* lblStartSuffixAt_ = nullptr;
    QLineEdit* txtStartSuffixAt_ = nullptr;
    QCheckBox* chkPadWithZeros_ = nullptr;
    QLabel* lblHowManyZeroes_ = nullptr;
    QLineEdit* txtHowManyZeroes_ = nullptr;
};

} // namespace frambly
