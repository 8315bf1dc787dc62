#pragma once

#include "file_installer.h"
#include "game_folders.h"
#include "core/package/package.h"

#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

namespace installer {

// The installer's one dialog: the four destination folders of the package's
// game, each typed or picked, and Install. It ends after one installation
// (accepted) or on Cancel, Escape or its close box (rejected).
class InstallDialog : public QDialog {
    Q_OBJECT
public:
    InstallDialog(const package::Package& package, const GameFolders& folders, QWidget* parent = nullptr);
    ~InstallDialog() override;

    QLineEdit* FolderEdit(FolderRole role) const { return edits_[role]; }

    // The overwrite question; the installer's own dialog unless replaced.
    void SetOverwriteQuestion(OverwriteQuestion question) { question_ = std::move(question); }

    // Where the files' data come from; the package's own data unless set.
    void SetFileData(FileDataSource data) { data_ = std::move(data); }

    // The "&Install" command.
    void Install();

    // What the last installation came to; empty while none has run.
    std::optional<InstallOutcome> Outcome() const { return outcome_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddFolderRow(FolderRole role, const QString& label, const char* editName, const char* buttonName, int y);
    void Browse(FolderRole role);
    void ShowAbout();
    bool TakeTargetFolders(FolderSet& folders) const;
    void RunInstallation(const FolderSet& folders);

    const package::Package& package_;
    std::array<QLineEdit*, FolderRoleCount> edits_{};
    QPushButton* install_ = nullptr;
    OverwriteQuestion question_;
    FileDataSource data_;
    std::optional<InstallOutcome> outcome_;
};

} // namespace installer
