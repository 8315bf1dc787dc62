#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace frambly {

// The dialog "Multiple File Converter": converts a list of sprite files to one
// sprite type, file after file, into a chosen folder or beside each source.
class frmMultipleFileConverter : public QDialog {
    Q_OBJECT
public:
    explicit frmMultipleFileConverter(QWidget* owner);
    ~frmMultipleFileConverter() override;

    // The run of "&Convert"; the window's tests call it directly.
    void Convert();
    bool IsConverting() const { return converting_; }

private:
    void BuildControls();
    void OutputOptionChosen();
    void AddFiles();
    void RemoveFiles();
    void BrowseOutputFolder();
    int TargetSpriteType() const;
    bool ChoicesComplete();
    std::string OutputFolderText() const;
    std::vector<std::string> TargetNames(const std::string& folder, int spriteType) const;
    // A run that would write one file twice, or over a source of the run, is
    // refused before anything is written, naming both.
    bool RefuseClashingTargets(const std::vector<std::string>& targets);
    bool PrepareOutputFolder(const std::string& folder);
    void ConvertAll(const std::vector<std::string>& targets, int spriteType);
    void ShowProgress(int done, const QString& caption);
    void EndRun();

    QListWidget* lstFiles_ = nullptr;
    QPushButton* cmdAddFile_ = nullptr;
    QPushButton* cmdRemoveFile_ = nullptr;
    QPushButton* cmdConvert_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QRadioButton* optSPR_ = nullptr;
    QRadioButton* optS16555_ = nullptr;
    QRadioButton* optS16565_ = nullptr;
    QLineEdit* txtOutputFolder_ = nullptr;
    QPushButton* cmdBrowseOutputFolder_ = nullptr;
    QRadioButton* optOriginalFilename_ = nullptr;
    QRadioButton* optPrefix_ = nullptr;
    QLineEdit* txtPrefix_ = nullptr;
    QRadioButton* optSuffix_ = nullptr;
    QLineEdit* txtSuffix_ = nullptr;
    QProgressBar* prgFiles_ = nullptr;
    bool converting_ = false;
};

} // namespace frambly
