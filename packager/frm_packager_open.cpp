// Open: a package definition (".pkd") read into the window, or a package
// (".pkg", or ".exe" for a self-extracting one) whose files the window lists.
#include "frm_packager.h"

#include "core/package/package_file_kind.h"
#include "core/package/package_files.h"
#include "core/ui_common/path_routines.h"
#include "package_title.h"
#include "packager_dialogs.h"
#include "packager_messages.h"
#include "packager_zlib.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

#include <filesystem>

namespace packager {

namespace {

using platform::MessageButtons;
using platform::MessageIcon;

} // namespace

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

} // namespace packager
