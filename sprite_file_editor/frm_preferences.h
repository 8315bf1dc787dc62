#pragma once

#include "frambly_settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace frambly {

// The Preferences dialog: edits the settings in memory. OK stores the three
// tabs in order and stops at the first that fails, with what was stored before
// it kept; Cancel stores nothing more.
class frmPreferences : public QDialog {
    Q_OBJECT

public:
    frmPreferences(FramblySettings& settings, QWidget* owner);
    ~frmPreferences() override;

    static constexpr int kFolderBufferSize = 512;

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildThumbnailsTab();
    QWidget* BuildFoldersTab();

    void ShowGeneralSettings();
    void ShowThumbnailSettings();
    void ShowFolderSettings();
    void ApplyGeneralSettings();
    bool ApplyThumbnailSettings();
    bool ApplyFolderSettings();
    void cmdOK_Click();

    void chkUseDefaultSpriteType_Click();
    void KeepOneShown(QCheckBox* changed, QCheckBox* other);
    void BrowseForFolder(QLineEdit* box, const char* title);

    FramblySettings& settings_;
    QTabWidget* tabPreferences_ = nullptr;
    QRadioButton* optInsertImageBefore_ = nullptr;
    QRadioButton* optInsertImageAfter_ = nullptr;
    QRadioButton* optSpriteNumbering0_ = nullptr;
    QRadioButton* optSpriteNumbering1_ = nullptr;
    QCheckBox* chkUseDefaultSpriteType_ = nullptr;
    std::array<QRadioButton*, 3> optDefaultType_{}; // SPR, S16 - 555, S16 - 565
    QComboBox* cboThumbnailSize_ = nullptr;
    QLineEdit* txtThumbnailSpacing_ = nullptr;
    QCheckBox* chkThumbnailShowImages_ = nullptr;
    QCheckBox* chkThumbnailShowCaptions_ = nullptr;
    std::array<QLineEdit*, 4> folderBoxes_{}; // Load, Save, Import, Export
};

} // namespace frambly
