// Build: the definition's files checked, then written as a package, plain or
// self-extracting, under the build's progress window.
#include "frm_packager.h"

#include "core/package/package_builder.h"
#include "core/package/package_file_kind.h"
#include "core/package/package_files.h"
#include "frm_build_progress.h"
#include "installer_stub.h"
#include "package_title.h"
#include "packager_dialogs.h"
#include "packager_messages.h"
#include "packager_zlib.h"
#include "platform/cp1252.h"

#include <QApplication>
#include <QLabel>

#include <new>
#include <optional>

namespace packager {

namespace {

// The Build dialog's proposal: the last package built, else the title as a
// self-extracting package, else no name at all.
std::string ProposedPackageName(const std::string& lastPackage, const package::PackageDefinition& definition)
{
    if (!lastPackage.empty())
        return lastPackage;
    return HasTitle(definition.Title) ? platform::Cp1252ToUtf8(definition.Title) + ".exe" : std::string();
}

using platform::MessageButtons;
using platform::MessageIcon;

} // namespace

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

} // namespace packager
