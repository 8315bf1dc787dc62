#pragma once

#include "core/package/package.h"
#include "core/package/package_definition.h"
#include "core/package/package_stream_writer.h"
#include "core/package/package_on_disk.h"
#include "core/settings/mru_files.h"
#include "core/ui_common/document_file.h"
#include "package_entry.h"
#include "package_extraction.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace packager {

class TitleLengthValidator;

// The package builder's window: edits one package definition, saves and opens
// ".pkd" files, builds plain and self-extracting packages, opens packages and
// extracts their files. Paths are UTF-8; the definition and the package keep
// their Windows-1252 bytes.
class frmPackager : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPackager(QWidget* parent = nullptr);
    ~frmPackager() override;

    // The definition as Save writes it.
    package::PackageDefinition Definition() const;
    const PackageEntries& Entries() const { return entries_; }
    const package::Package& CurrentPackage() const { return package_; }
    const std::string& DefinitionPath() const { return definitionPath_; }

    // The commands, as the menus and buttons run them.
    void New();
    void Open();
    void OpenFileByExtension(const std::string& path);
    bool SaveDefinition();
    bool SaveDefinitionAs();
    bool BuildPackage();
    void AddFiles();
    void RemoveFiles();
    void ExtractFiles();
    // Dropped files, by their endings.
    void DropFiles(const std::vector<std::string>& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LayOutControls(QWidget& client);
    void BuildMenus();
    void ReadMRUFiles();
    void WriteMRUFiles();
    void UpdateMRUMenu();
    void NewPackageDefinition();
    void DisplayPackageDefinition();
    void FillFileList();
    void UpdatePackageDefinition();
    void UpdateTitle();
    void UpdateOption(QCheckBox* box, bool& option);
    void AddFile(const std::string& path);
    bool AskToSave(const char* question);
    // Writes the definition to definitionPath_, which becomes its file.
    bool WriteDefinition();
    bool OpenPackage(const std::string& path, bool selfExtracting);
    void TakeOpenedPackage(package::Package package, std::unique_ptr<package::PackageOnDisk> file,
                           const std::string& packagePath);
    void SetStatus(const QString& text);
    bool RefuseFilesHeldOnlyInPackage();
    std::vector<std::string> SourcePaths() const;
    std::vector<std::string> FilesOnlyInPackage() const;
    std::string BareNamesQuestion(const std::string& definitionPath) const;
    bool OfferToExtractFilesOnlyInPackage(const std::string& definitionPath);
    void SayWhatTheDefinitionDoesNotName();
    void TakePackagePath(const std::string& path);
    std::string PackagePath() const;
    bool WritePackageFile(const std::string& path, const std::vector<package::PackageSource>& sources);
    void TakeBuiltPackage(package::Package header, const std::vector<package::PackageSource>& sources,
                          std::unique_ptr<package::PackageOnDisk> written);
    // Asks for a folder and extracts the entries there; false when no folder was
    // chosen or none of them could be extracted.
    bool ExtractEntries(const std::vector<int>& entries);
    void ExtractPlanned(const std::vector<Extraction>& plan);
    std::vector<int> SelectedEntries() const;
    void SelectEntries(const std::vector<int>& entries);
    void AddRecentFile(const std::string& path);

    // The title, options and package path; its Files stay empty, since the
    // entries hold the files.
    package::PackageDefinition definition_;
    PackageEntries entries_;
    package::Package package_;
    // The files of a package this window built or opened are read from its
    // file when they are extracted, so package_ holds their names only.
    std::unique_ptr<package::PackageOnDisk> packageFile_;
    // The last package's path where the definition cannot hold it.
    std::string packagePathOutsideDefinition_;
    std::string definitionPath_;
    // The file the definition was opened from or last saved to.
    ui_common::DocumentFile definitionFile_;
    settings::MRUFiles recentFiles_;
    // Why the settings could not be read at start: then they are not written over at exit.
    std::optional<std::string> settingsReadFailure_;

    QLabel* lblPackageTitle_ = nullptr;
    QLineEdit* txtTitle_ = nullptr;
    TitleLengthValidator* titleLimit_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* cmdBuild_ = nullptr;
    QGroupBox* fraFiles_ = nullptr;
    QListWidget* lstFiles_ = nullptr;
    QPushButton* cmdFileAdd_ = nullptr;
    QPushButton* cmdFileRemove_ = nullptr;
    QPushButton* cmdFileExtract_ = nullptr;
    QCheckBox* chkCompress_ = nullptr;
    QCheckBox* chkCreatures2_ = nullptr;
    std::array<QAction*, settings::MRUFiles::kCount> mnuFileMRUFile_{};
    QAction* mnuFileSeparator4_ = nullptr;
};

} // namespace packager
