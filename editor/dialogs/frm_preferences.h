#pragma once

#include "editor/settings/zephyd_settings.h"

#include <QDialog>
#include <QString>

#include <array>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class RegistryStore;
}

namespace editor {

// The programs that the file associations open, as the system names them
// (bytes, which need not be UTF-8 text).
struct AssociationPrograms {
    std::string zephyd;  // this program's own file
    std::string frambly; // the sprite file editor beside it

    static AssociationPrograms BesideThisProgram();
};

// The main editor's Preferences: the shell file associations of the games'
// files, the games' privilege values, the default folders and the game of new
// documents. OK checks the folders first and writes only when they are valid,
// and of the privilege values only those the user changed; Cancel writes
// nothing.
class frmPreferences : public QDialog {
    Q_OBJECT

public:
    enum Tab { FileAssociationsTab = 0, CheatsTab = 1, DefaultsTab = 2 };

    frmPreferences(ZephydSettings& settings, QWidget* owner = nullptr,
                   AssociationPrograms programs = AssociationPrograms::BesideThisProgram());
    ~frmPreferences() override;

    void SelectTab(Tab tab);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildAssociationsTab();
    QWidget* BuildCheatsTab();
    QWidget* BuildDefaultsTab();
    void Form_Load();
    void ShowAssociationSettings();
    void ShowPrivilegeSettings();
    void ShowDefaultSettings();
    void cmdOK_Click();
    // Trims both folder boxes; false, after the message, when one names no folder.
    bool CheckDefaultFolders();
    void ApplyAssociationSettings();
    void ApplyPrivilegeSettings();
    // Says so, and lets nothing close the window, while the privilege values are written.
    void ShowWriting(bool writing);
    void ApplyDefaultSettings();
    // What went wrong with one association; empty when it was applied.
    std::string ApplyAssociation(std::size_t index, bool wanted);
    void BrowseForFolder(QLineEdit* box, const char* title);

    ZephydSettings& settings_;
    AssociationPrograms programs_;

    QTabWidget* tabPreferences_ = nullptr;
    std::array<QCheckBox*, 4> associationBoxes_{}; // chkCOB, chkRCB, chkSPR, chkS16
    QPushButton* cmdSetAll_ = nullptr;
    QPushButton* cmdClearAll_ = nullptr;
    QButtonGroup* c1Cheats_ = nullptr;
    QButtonGroup* c2Cheats_ = nullptr;
    // The options shown at the load; -1 for none.
    int c1Shown_ = -1;
    int c2Shown_ = -1;
    bool writing_ = false;
    QLabel* lblWriting_ = nullptr;
    QLineEdit* txtLoadFolder_ = nullptr;
    QLineEdit* txtSaveFolder_ = nullptr;
    QPushButton* cmdBrowseForLoadFolder_ = nullptr;
    QPushButton* cmdBrowseForSaveFolder_ = nullptr;
    QRadioButton* optVersionCreatures1_ = nullptr;
    QRadioButton* optVersionCreatures2_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// The first-start choice of the game for new documents: Preferences, modally,
// on its Defaults tab.
void ChooseDefaultGameInPreferences(ZephydSettings& settings);

} // namespace editor
