#include "frm_packager.h"

#include "core/settings/registry_key.h"
#include "core/settings/unreadable_settings.h"
#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/path_routines.h"
#include "core/ui_common/sorted_list.h"
#include "core/package/package_builder.h"
#include "core/package/package_file_kind.h"
#include "core/package/package_files.h"
#include "core/package/packaged_name.h"
#include "frm_build_progress.h"
#include "installer_stub.h"
#include "package_extraction.h"
#include "packager_dialogs.h"
#include "packager_messages.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/printable_text.h"
#include "platform/qt/text_codec.h"
#include "title_length_validator.h"
#include "utility/corvisk_binding.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <optional>

namespace packager {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr const char* kRegistryKey = "SOFTWARE\\Drovane\\Parcelon\\1.x";

// A title of nothing but spaces names no file either.
bool HasTitle(const std::string& title)
{
    return title.find_first_not_of(' ') != std::string::npos;
}

// The Build dialog's proposal: the last package built, else the title as a
// self-extracting package, else no name at all.
std::string ProposedPackageName(const std::string& lastPackage, const package::PackageDefinition& definition)
{
    if (!lastPackage.empty())
        return lastPackage;
    return HasTitle(definition.Title) ? platform::Cp1252ToUtf8(definition.Title) + ".exe" : std::string();
}

// zlib is loaded by name when a package is first built or opened.
const package::ZlibApi* Zlib()
{
    std::string error;
    const package::ZlibApi* zlib = package::LoadedZlib(&error);
    if (zlib == nullptr)
        Say("libz.so.1 could not be loaded: " + error);
    return zlib;
}

} // namespace

frmPackager::frmPackager(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPackager"));
    // A fixed single border without a maximize button.
    setWindowFlags(ui_common::FixedBorderFlags(Qt::Window | Qt::WindowMinimizeButtonHint));
    BuildControls();
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
    setAcceptDrops(true);
    ReadMRUFiles();
    UpdateMRUMenu();
    NewPackageDefinition();
    DisplayPackageDefinition();
}

frmPackager::~frmPackager()
{
    ui_common::DetachFromChildren(*this);
}

void frmPackager::ReadMRUFiles()
{
    settings::RegistryKey key;
    if (key.OpenKey(settings::HKEY_CURRENT_USER, kRegistryKey, true))
        recentFiles_.ReadFromRegistry(key);
    settingsReadFailure_ = key.ReadFailure();
    if (settingsReadFailure_)
        platform::ShowMessageBox(settings::UnreadableSettingsMessage(kProgramTitle, *settingsReadFailure_),
                                 kProgramTitle);
}

void frmPackager::WriteMRUFiles()
{
    if (settingsReadFailure_)
        return; // what is stored may hold more than this window could read
    const settings::SettingsSave save =
        settings::SaveSettingsInKey(kRegistryKey, [this](settings::RegistryKey& key) { recentFiles_.StoreAdditions(key); });
    if (const std::optional<std::string> unsaved = settings::UnsavedSettingsMessage(kProgramTitle, save))
        platform::ShowMessageBox(*unsaved, kProgramTitle);
}

void frmPackager::UpdateMRUMenu()
{
    bool anyShown = false;
    for (int i = 0; i < settings::MRUFiles::kCount; ++i) {
        const std::string& path = recentFiles_.Item(i);
        QAction* item = mnuFileMRUFile_[i];
        item->setVisible(!path.empty());
        if (!path.empty()) {
            QString caption = platform::FromUtf8(path);
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            item->setText(QStringLiteral("&%1 ").arg(i + 1) + caption);
            anyShown = true;
        }
    }
    mnuFileSeparator4_->setVisible(anyShown);
}

void frmPackager::AddRecentFile(const std::string& path)
{
    recentFiles_.Add(path);
    UpdateMRUMenu();
}

void frmPackager::NewPackageDefinition()
{
    definition_ = package::NewPackageDefinition();
    entries_.clear();
    packagePathOutsideDefinition_.clear();
    package_.Title.clear();
    package_.Files.clear();
    packageFile_.reset();
    definitionPath_.clear();
    definitionFile_.Forget();
}

void frmPackager::DisplayPackageDefinition()
{
    setWindowTitle((definitionPath_.empty() ? QStringLiteral("UntitledPackage")
                                            : ui_common::GetFileNameFromPath(platform::FromUtf8(definitionPath_))) +
                   QStringLiteral(" - Parcelon"));
    const QString title = platform::FromCp1252(definition_.Title);
    titleLimit_->AllowLength(static_cast<int>(title.size()));
    txtTitle_->setText(title);
    FillFileList();
    cmdFileExtract_->setEnabled(package_.FileCount() > 0);
    chkCompress_->setChecked(definition_.CompressFiles);
    chkCreatures2_->setChecked(definition_.Creatures2);
    if (isVisible())
        txtTitle_->setFocus();
}

void frmPackager::FillFileList()
{
    lstFiles_->clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        ui_common::AddSortedItem(*lstFiles_, platform::FromUtf8(ShownText(entries_[i])), static_cast<int>(i));
}

void frmPackager::UpdatePackageDefinition()
{
    UpdateTitle();
    UpdateOption(chkCompress_, definition_.CompressFiles);
    UpdateOption(chkCreatures2_, definition_.Creatures2);
}

// Titles are kept without the spaces at their ends, so an unchanged box never
// counts as a change.
void frmPackager::UpdateTitle()
{
    const QString typed = txtTitle_->text().trimmed();
    // A character the package cannot hold is refused, and the box shows the
    // stored title again before the box takes the focus from it.
    if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(typed)) {
        txtTitle_->setText(platform::FromCp1252(definition_.Title));
        ui_common::ShowOutsideCp1252Refusal(*refused, kProgramTitle);
        return;
    }
    const std::string title = platform::ToCp1252(typed);
    if (title != definition_.Title) {
        definition_.Title = title;
        definition_.Modified = true;
    }
}

void frmPackager::UpdateOption(QCheckBox* box, bool& option)
{
    if (box->isChecked() != option) {
        option = box->isChecked();
        definition_.Modified = true;
    }
}

bool frmPackager::AskToSave(const char* question)
{
    UpdatePackageDefinition();
    if (!definition_.Modified)
        return true;
    switch (Say(question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return SaveDefinition();
    case MessageAnswer::No: return true;
    default: return false;
    }
}

void frmPackager::New()
{
    if (!AskToSave("Do you want to save changes to this package definition?"))
        return;
    NewPackageDefinition();
    DisplayPackageDefinition();
}

void frmPackager::Open()
{
    const auto result = platform::ShowFileDialog(OpenRequest());
    if (result.accepted && !result.paths.empty())
        OpenFileByExtension(result.Path());
}

void frmPackager::OpenFileByExtension(const std::string& given)
{
    if (!AskToSave("Save changes to this package definition?"))
        return;
    const std::string path = ui_common::DocumentPath(given);
    ui_common::TellOfKeptCopies(path, kProgramTitle);
    const std::string ending = package::LastThreeLower(path);
    // A definition whose lines disagree is read as well as it can be; saved, it is whole again.
    bool mended = false;
    if (ending == "pkd") {
        package::PackageDefinition read;
        std::string problem;
        if (package::ReadPackageDefinition(path, read, &problem)) {
            entries_ = EntriesOfDefinition(read, path);
            read.Files.clear();
            definition_ = std::move(read);
            packagePathOutsideDefinition_.clear();
            definitionPath_ = path;
            definitionFile_.OpenedFrom(path);
            DisplayPackageDefinition();
            AddRecentFile(path);
            mended = !problem.empty();
            if (mended)
                Say(path + " does not hold together: " + problem +
                        ".\n\nEvery file it lists is kept. Save the definition to write it whole again.",
                    MessageButtons::OK, MessageIcon::Exclamation);
        }
    } else if (ending == "pkg" || ending == "exe") {
        OpenPackage(path, ending == "exe");
    }
    definition_.Modified = mended;
}

bool frmPackager::OpenPackage(const std::string& path, bool selfExtracting)
{
    const package::ZlibApi* zlib = Zlib();
    if (zlib == nullptr)
        return false;
    package::Package read;
    std::unique_ptr<package::PackageOnDisk> file;
    const auto result = package::OpenPackageFile(path, selfExtracting, *zlib, read, file);
    switch (result.status) {
    case package::PackageReadStatus::Ok:
        TakeOpenedPackage(std::move(read), std::move(file), path);
        AddRecentFile(path);
        return true;
    // Data that cannot be decompressed are damage too, named with their file.
    case package::PackageReadStatus::DecompressionFailed:
    case package::PackageReadStatus::Damaged:
        Say(path + " is a damaged package: " + result.problem + ".");
        return false;
    case package::PackageReadStatus::TooLarge:
        Say(path + " cannot be opened: " + result.problem + ".");
        return false;
    case package::PackageReadStatus::CannotOpen:
    case package::PackageReadStatus::NotAPackage:
    case package::PackageReadStatus::SinkRefused:
        break;
    }
    return false;
}

void frmPackager::TakeOpenedPackage(package::Package package, std::unique_ptr<package::PackageOnDisk> file,
                                    const std::string& packagePath)
{
    package_ = std::move(package);
    packageFile_ = std::move(file);
    // The title names the definition only when there is one and it makes a
    // plain file name; it lies beside the package, wherever the dialogs move
    // the current folder. Else the definition is untitled, and Save asks for a name.
    const std::string name = platform::Cp1252ToUtf8(package_.Title) + ".pkd";
    definitionPath_ = HasTitle(package_.Title) && platform::IsPlainFileName(name)
                          ? std::filesystem::path(packagePath).replace_filename(name).string()
                          : std::string();
    // That name may be the author's own definition, which Save replaces only when told to.
    definitionFile_.Forget();
    definition_.Title = package_.Title;
    definition_.CompressFiles = package_.IsCompressed();
    definition_.Creatures2 = package_.IsForCreatures2();
    entries_ = EntriesOfPackage(package_);
    DisplayPackageDefinition();
}

package::PackageDefinition frmPackager::Definition() const
{
    return DefinitionToSave(definition_, entries_, definitionPath_);
}

bool frmPackager::SaveDefinition()
{
    UpdatePackageDefinition();
    if (definitionPath_.empty())
        return SaveDefinitionAs();
    if (!OfferToExtractFilesOnlyInPackage() || !definitionFile_.MaySaveTo(definitionPath_, kProgramTitle))
        return false;
    return WriteDefinition();
}

std::vector<std::string> frmPackager::FilesOnlyInPackage() const
{
    std::vector<std::string> names;
    for (const PackageEntry& entry : entries_) {
        if (entry.OnlyInPackage())
            names.push_back(platform::EscapedControls(ShownText(entry)));
    }
    return names;
}

// A definition can list the files of an opened package by their names alone,
// which no build finds; before it is written the author may extract them, so
// that it names the files extracted. False when the save is not to go on.
bool frmPackager::OfferToExtractFilesOnlyInPackage()
{
    for (std::vector<std::string> names = FilesOnlyInPackage(); !names.empty(); names = FilesOnlyInPackage()) {
        std::string text = "A build will not find these files: they are only in the package that was opened, and "
                           "the definition lists them by their names alone.\n";
        for (const std::string& name : names)
            text += "\n" + name;
        text += "\n\nExtract them first, so that the definition names the files extracted?";
        const MessageAnswer answer = Say(text, MessageButtons::YesNoCancel, MessageIcon::Exclamation);
        if (answer == MessageAnswer::No)
            return true;
        if (answer != MessageAnswer::Yes)
            return false;
        std::vector<int> held;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].OnlyInPackage())
                held.push_back(static_cast<int>(i));
        }
        const bool extracted = ExtractEntries(held);
        DisplayPackageDefinition();
        if (!extracted)
            return false;
    }
    return true;
}

bool frmPackager::WriteDefinition()
{
    const package::PackageDefinition saved = Definition();
    std::string problem;
    if (!package::WritePackageDefinition(definitionPath_, saved, &problem)) {
        std::string text = "Unable to save package definition to " + definitionPath_ + "!";
        // Why: a value that would break the file's lines, or the system's reason.
        if (!problem.empty()) {
            problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
            text += "\n\n" + problem + ".";
        }
        Say(text);
        return false;
    }
    definition_.Modified = false;
    definitionFile_.SavedTo(definitionPath_);
    AddRecentFile(definitionPath_);
    SayWhatTheDefinitionDoesNotName();
    return true;
}

// A definition holds Windows-1252 only: the paths the window keeps beside it
// are not saved, and the author is told which.
void frmPackager::SayWhatTheDefinitionDoesNotName()
{
    std::vector<std::string> files;
    for (const PackageEntry& entry : entries_) {
        if (!entry.OnlyInPackage() && !DefinitionCanHold(entry.Path))
            files.push_back(entry.Path);
    }
    const std::string& package = packagePathOutsideDefinition_;
    if (files.empty() && package.empty())
        return;
    std::string text = "The package definition was saved to " + definitionPath_ +
                       " without the paths it cannot hold: it holds only Western European (Windows-1252) characters.";
    if (!package.empty())
        text += "\n\nIt names no package file, since the package was last built as " + package + ".";
    if (!files.empty()) {
        text += "\n\nIt lists these files by their names alone:\n";
        for (const std::string& file : files)
            text += "\n" + file;
    }
    Say(text, MessageButtons::OK, MessageIcon::Exclamation);
}

bool frmPackager::SaveDefinitionAs()
{
    const auto result = platform::ShowFileDialog(SaveDefinitionAsRequest());
    if (!result.accepted || result.paths.empty() || !OfferToExtractFilesOnlyInPackage())
        return false;
    const std::string chosen = ui_common::DocumentPath(result.Path());
    if (!definitionFile_.MaySaveAsTo(chosen, kProgramTitle))
        return false;
    definitionPath_ = chosen;
    // Refresh from the definition so that the caption names the new file.
    UpdatePackageDefinition();
    DisplayPackageDefinition();
    return WriteDefinition();
}

void frmPackager::SetStatus(const QString& text)
{
    QApplication::processEvents();
    lblStatus_->setText(text);
    QApplication::processEvents();
}

bool frmPackager::BuildPackage()
{
    UpdatePackageDefinition();
    const auto chosen = platform::ShowFileDialog(BuildRequest(ProposedPackageName(PackagePath(), definition_)));
    if (!chosen.accepted || chosen.paths.empty())
        return false;
    const std::string path = chosen.Path();
    SetStatus(QStringLiteral("Building package..."));
    std::vector<package::PackageSource> sources;
    const bool checked =
        !RefuseFilesHeldOnlyInPackage() && package::CheckPackageSources(definition_, SourcePaths(), sources);
    // A name refused because it is one of the package's own files is not kept as the package's name.
    const bool refusedAsSource = checked && package::RefuseOutputAmongSources(path, sources);
    if (!refusedAsSource)
        TakePackagePath(path);
    if (!checked || refusedAsSource) {
        SetStatus(QString());
        return false;
    }
    SetStatus(QStringLiteral("Writing package..."));
    const bool written = WritePackageFile(path, sources);
    SetStatus(QString());
    DisplayPackageDefinition();
    return written;
}

// The path a build chose: kept in the definition as PackageFilename when it
// can hold it, else beside it, and the definition then names no package. A
// path other than the last one marks the definition changed.
void frmPackager::TakePackagePath(const std::string& path)
{
    if (path != PackagePath())
        definition_.Modified = true;
    if (DefinitionCanHold(path)) {
        definition_.PackageFilename = platform::Utf8ToCp1252(path);
        packagePathOutsideDefinition_.clear();
    } else {
        definition_.PackageFilename.clear();
        packagePathOutsideDefinition_ = path;
    }
}

std::string frmPackager::PackagePath() const
{
    return packagePathOutsideDefinition_.empty() ? platform::Cp1252ToUtf8(definition_.PackageFilename)
                                                 : packagePathOutsideDefinition_;
}

// The files of an opened package are bare names until they are extracted: no
// folder holds them, so a build would read whatever files of those names it
// found, or fail on none. Such a build is refused, naming them.
bool frmPackager::RefuseFilesHeldOnlyInPackage()
{
    const std::vector<std::string> held = FilesOnlyInPackage();
    if (held.empty())
        return false;
    std::string text = "The package cannot be built: these files are in the package that was opened, and in no "
                       "folder that a build could read them from:\n";
    for (const std::string& name : held)
        text += "\n" + name;
    Say(text + "\n\nExtract them first, then build again.", MessageButtons::OK, MessageIcon::Exclamation);
    return true;
}

std::vector<std::string> frmPackager::SourcePaths() const
{
    std::vector<std::string> paths;
    for (const PackageEntry& entry : entries_)
        paths.push_back(entry.Path);
    return paths;
}

bool frmPackager::WritePackageFile(const std::string& path, const std::vector<package::PackageSource>& sources)
{
    const package::ZlibApi* zlib = Zlib();
    if (zlib == nullptr)
        return false;
    package::Package header = package::PackageHeader(definition_, package_.Flags);
    std::unique_ptr<package::PackageOnDisk> written;
    std::size_t failedSource = 0;
    const auto stub =
        package::LastThreeLower(path) == "exe" ? std::optional<std::string_view>(InstallerStub()) : std::nullopt;
    package::PackageWriteResult result;
    package::BuildProgress progress;
    package::BeginProgress(progress, sources);
    frmBuildProgress::Run(this, progress, [&] {
        try {
            result =
                package::SaveStreamedPackage(path, header, sources, stub, *zlib, &written, &failedSource, &progress);
        } catch (const std::bad_alloc&) {
            result = {package::PackageWriteStatus::CannotWrite, 0, "there is not enough memory"};
        }
    });
    if (result.status == package::PackageWriteStatus::Cancelled)
        return false;
    if (result.status == package::PackageWriteStatus::CannotReadSource) {
        package::ShowUnreadableSource(sources[failedSource]);
        return false;
    }
    if (result.status == package::PackageWriteStatus::CompressionFailed) {
        Say("Compress error: " + std::to_string(result.zlibResult));
        return false;
    }
    if (!result) {
        Say("Unable to write package to " + path + "!\n\n" + result.problem + ".");
        return false;
    }
    TakeBuiltPackage(std::move(header), sources, std::move(written));
    return true;
}

void frmPackager::TakeBuiltPackage(package::Package header, const std::vector<package::PackageSource>& sources,
                                   std::unique_ptr<package::PackageOnDisk> written)
{
    package_ = std::move(header);
    // Only the names are held after a build; the data stays in the file. Without
    // a way to read it back there is nothing to extract, rather than empty files.
    package_.Files.resize(written != nullptr ? sources.size() : 0);
    for (std::size_t i = 0; i < package_.Files.size(); ++i)
        package_.Files[i].Name = sources[i].Name;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i].PackageFile = i < package_.Files.size() ? static_cast<int>(i) : -1;
    packageFile_ = std::move(written);
}

void frmPackager::AddFiles()
{
    const auto result = platform::ShowFileDialog(AddFileRequest());
    if (!result.accepted)
        return;
    for (const auto& path : result.paths)
        AddFile(path);
}

void frmPackager::AddFile(const std::string& path)
{
    // The definition and the package keep names in Windows-1252.
    if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(platform::FromUtf8(path))) {
        Say(path + " cannot be added.\n\n" + ui_common::OutsideCp1252Message(*refused), MessageButtons::OK,
            MessageIcon::Exclamation);
        return;
    }
    PackageEntry added = FileEntry(path);
    const std::string key = package::PackagedNameKey(added.Name);
    for (const PackageEntry& entry : entries_) {
        if (package::PackagedNameKey(entry.Name) != key)
            continue;
        Say(path + " cannot be added: " + package::SharedPackagedNameProblem(ShownText(entry)), MessageButtons::OK,
            MessageIcon::Exclamation);
        return;
    }
    entries_.push_back(std::move(added));
    ui_common::AddSortedItem(*lstFiles_, platform::FromUtf8(ShownText(entries_.back())),
                             static_cast<int>(entries_.size() - 1));
    definition_.Modified = true;
}

void frmPackager::RemoveFiles()
{
    while (!lstFiles_->selectedItems().isEmpty()) {
        QListWidgetItem* first = nullptr;
        for (QListWidgetItem* item : lstFiles_->selectedItems()) {
            if (first == nullptr || lstFiles_->row(item) < lstFiles_->row(first))
                first = item;
        }
        const int entry = first->data(Qt::UserRole).toInt();
        delete first;
        if (entry < 0 || static_cast<std::size_t>(entry) >= entries_.size())
            continue;
        entries_.erase(entries_.begin() + entry);
        // The entries after the removed one moved down one place.
        for (int row = 0; row < lstFiles_->count(); ++row) {
            QListWidgetItem* item = lstFiles_->item(row);
            const int index = item->data(Qt::UserRole).toInt();
            if (index > entry)
                item->setData(Qt::UserRole, index - 1);
        }
    }
    definition_.Modified = true;
}

std::vector<int> frmPackager::SelectedEntries() const
{
    std::vector<std::pair<int, int>> rows;
    for (QListWidgetItem* item : lstFiles_->selectedItems())
        rows.emplace_back(lstFiles_->row(item), item->data(Qt::UserRole).toInt());
    std::sort(rows.begin(), rows.end());
    std::vector<int> entries;
    for (const auto& row : rows)
        entries.push_back(row.second);
    return entries;
}

void frmPackager::ExtractFiles()
{
    const std::vector<int> entries = SelectedEntries();
    if (entries.empty())
        return;
    if (!ExtractEntries(entries))
        return;
    DisplayPackageDefinition();
    SelectEntries(entries);
}

bool frmPackager::ExtractEntries(const std::vector<int>& entries)
{
    char buffer[corvisk::kFolderBufferSize] = {};
    if (corvisk::BrowseForFolder(this, "Select folder to extract files into:", buffer) == 0)
        return false;
    std::string folder(buffer);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // An empty plan extracts nothing: a name that is not plain stopped it, and said so.
    const std::vector<Extraction> plan = PlanExtraction(entries_, package_, entries, folder);
    if (plan.empty())
        return false;
    ExtractPlanned(plan);
    return true;
}

void frmPackager::ExtractPlanned(const std::vector<Extraction>& plan)
{
    const package::ZlibApi* zlib = packageFile_ != nullptr ? Zlib() : nullptr;
    if (packageFile_ != nullptr && zlib == nullptr)
        return;
    for (const std::size_t placed : ExtractUnderProgress(this, package_, packageFile_.get(), zlib, plan)) {
        if (!plan[placed].entryTakesTarget)
            continue;
        PackageEntry& entry = entries_.at(static_cast<std::size_t>(plan[placed].entry));
        entry = {FileEntry(plan[placed].target).Name, plan[placed].target, entry.PackageFile, {}};
    }
}

// The list is filled anew, and extracted entries may sort elsewhere by their
// new paths; the same entries stay chosen.
void frmPackager::SelectEntries(const std::vector<int>& entries)
{
    for (int row = 0; row < lstFiles_->count(); ++row) {
        QListWidgetItem* item = lstFiles_->item(row);
        const int entry = item->data(Qt::UserRole).toInt();
        item->setSelected(std::find(entries.begin(), entries.end(), entry) != entries.end());
    }
}

void frmPackager::DropFiles(const std::vector<std::string>& paths)
{
    for (const auto& path : paths) {
        const std::string ending = package::LastThreeLower(path);
        if (package::KindOfFileName(path) != package::PackageFileKind::None)
            AddFile(path);
        else if (ending == "pkd" || ending == "pkg" || ending == "exe")
            OpenFileByExtension(path);
    }
}

void frmPackager::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void frmPackager::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmPackager::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(platform::ToUtf8(url.toLocalFile()));
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    DropFiles(paths);
}

bool frmPackager::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the title box selects its whole text.
    if (watched == txtTitle_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtTitle_, &QLineEdit::selectAll);
    return QMainWindow::eventFilter(watched, event);
}

void frmPackager::closeEvent(QCloseEvent* event)
{
    if (!AskToSave("Save changes to this package definition?")) {
        event->ignore();
        return;
    }
    WriteMRUFiles();
    event->accept();
}

} // namespace packager
