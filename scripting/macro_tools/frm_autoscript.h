#pragma once

#include "autoscript_builder.h"
#include "scripting/game_link/game_installations.h"
#include "macro_sender.h"

#include "core/document/cob.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace scripting {

// AutoScript: builds the event scripts of one object class, or a remover for
// it, into the document, from a running game or from an object file.
class frmAutoScript : public QDialog {
    Q_OBJECT
public:
    frmAutoScript(document::COB& cob, const GameInstallations& games, MacroSender send, QWidget* owner = nullptr);
    ~frmAutoScript() override;

    // Shows a fresh AutoScript modally over owner; true when a build changed the
    // document. The caller redraws the document either way.
    static bool Open(QWidget* owner, document::COB& cob, const GameInstallations& games, MacroSender send);

    // Cancel, Esc and the close box: during a build they stop it before its
    // next request and then close the dialog; otherwise they close it at once.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ArrangeControls();
    void ConnectControls();

    void SourceCreatures1Chosen();
    void SourceCreatures2Chosen();
    void SourceCOBChosen();
    void ObjectClassChosen(int index);
    void FamilyChosen(int index);
    void GenusChosen(int index);
    void SpeciesChosen(int index);
    void Build();

    void LoadObjectClassList();
    bool QueryFamilies();
    void QueryGenera(int family);
    void QuerySpecies(int family, int genus);
    void SetStatus(const QString& text);
    bool ExtractWorldScripts();
    bool BuildRemoverScript();

    AutoScriptSource Source() const;
    bool HasUsableClass() const;
    // A Creatures 1 class number out of range gets a message and the focus.
    bool ClassNumbersInRange();
    bool RunBuild();
    QString ChosenClass() const;
    void ShowClassLists(bool lists);
    void FillList(QComboBox* list, const QString& query);
    void ClearSource(QRadioButton* option);
    bool PickObjectFile(document::COB& source);

    document::COB& cob_;
    GameInstallations games_;
    AutoScriptBuilder builder_;
    bool building_ = false;
    bool cancelRequested_ = false;

    QLineEdit* txtFamily = nullptr;
    QLineEdit* txtGenus = nullptr;
    QLineEdit* txtSpecies = nullptr;
    QComboBox* cboFamily = nullptr;
    QComboBox* cboGenus = nullptr;
    QComboBox* cboSpecies = nullptr;
    QLabel* lblFamily = nullptr;
    QLabel* lblGenus = nullptr;
    QLabel* lblSpecies = nullptr;
    QComboBox* cmbObjectClass = nullptr;
    QRadioButton* optSourceCreatures1 = nullptr;
    QRadioButton* optSourceCreatures2 = nullptr;
    QRadioButton* optSourceCOB = nullptr;
    QRadioButton* optTypeCOB = nullptr;
    QRadioButton* optTypeRCB = nullptr;
    QButtonGroup* sourceGroup_ = nullptr;
    QPushButton* cmdBuild = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblStatus = nullptr;
};

} // namespace scripting
