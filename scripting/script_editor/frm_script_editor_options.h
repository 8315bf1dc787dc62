#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace scripting {

// Edits the script editor's tab size and font.
class frmScriptEditorOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmScriptEditorOptions(QWidget* owner);
    ~frmScriptEditorOptions() override;

    // Shows the given values; after OK hands back the chosen ones and gives
    // true; otherwise leaves them alone and gives false.
    bool Display(int16_t& nTabSize, QString& sFontName, int16_t& nFontSize);

private:
    void Fill(int16_t tabSize, const QString& fontName, int16_t fontSize);
    void Confirm();

    QSpinBox* txtTabSize = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboSize = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The family shown for the stored font (the fixed-width one when it is missing).
    QString shownFont_;
    bool cancelled_ = true;
};

} // namespace scripting
