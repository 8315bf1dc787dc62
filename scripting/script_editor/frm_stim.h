#pragma once

#include "scripting/game_link/game_installations.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace scripting {

// The dialog keeps the chemical names it read last for the rest of the run;
// this forgets them, as a new process has none. Tests start afresh with it.
void ForgetChemicalNames();

// Builds a complete stim command, its chemicals picked by name from the
// games' chemical lists.
class frmStim : public QDialog {
    Q_OBJECT
public:
    frmStim(QWidget* owner, int32_t cobType, const GameInstallations& games);
    ~frmStim() override;

    // The stim command, or "" when the dialog was left without Insert.
    QString Display();

private:
    void BuildControls();
    QLineEdit* AddNumberBox(const char* name, const QString& value);
    void ChooseChemicalNames();
    void ChemicalNamesChanged();
    void LoadChemicalNames(bool creatures2);
    void FillChemicalLists();
    void RangeChanged();
    void Insert();

    int32_t cobType_;
    const GameInstallations& games_;
    QComboBox* cboRange = nullptr;
    QLabel* lblTarget = nullptr;
    QComboBox* cboTarget = nullptr;
    QLineEdit* txtSignificance = nullptr;
    QLineEdit* txtInput = nullptr;
    QLineEdit* txtIntensity = nullptr;
    std::array<QComboBox*, 4> cboChemical{};
    std::array<QLineEdit*, 4> txtAmount{};
    QCheckBox* chkC2Chemicals = nullptr;
    QPushButton* cmdInsert = nullptr;
    bool cancelled_ = true;
    QString command_;
};

} // namespace scripting
