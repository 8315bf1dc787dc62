/*
 * Installs a package's files into the folders of their kinds. The files are first all checked for
 * plain names, then given their targets as Wine would find them. They are then handed to a write
 * pipeline that takes data out ahead on worker threads but puts each file in place in turn. The
 * overwrite answers kept in mode_ decide both whether a file is written and whether the pipeline
 * may take it out early.
 */
#include "file_installer.h"

#include "installer_messages.h"
#include "core/package/package_file_kind.h"
#include "core/package/packaged_name.h"
#include "platform/cp1252.h"
#include "platform/wine_file_names.h"

#include <map>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace installer {

namespace {

using package::PackageFileKind;
using platform::MessageIcon;

// Gives an index into the folder set, or -1 for a file of no kind.
int FolderOfKind(PackageFileKind kind)
{
    switch (kind) {
    case PackageFileKind::Object: return CobFolder;
    case PackageFileKind::Sprite: return SpriteFolder;
    case PackageFileKind::Sound: return SoundFolder;
    case PackageFileKind::Text: return TextFolder;
    case PackageFileKind::None: break;
    }
    return -1;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    // lstat is used, so a symbolic link counts as an existing target even when what it points to
    // is missing.
    return ::lstat(path.c_str(), &info) == 0;
}

// A name that holds a folder part installs under its last part, so that every
// file lands in the folder of its kind; empty when that part is not plain.
std::string InstalledName(const package::PackageFile& file)
{
    return package::FileNameToWrite(file.Name).value_or(std::string());
}

std::string NameOf(const std::string& path)
{
    // With no "/" in the path, rfind gives npos, and npos + 1 is 0, so the whole string is
    // returned.
    return path.substr(path.rfind('/') + 1);
}

void ReportLeftOut(const std::vector<std::string>& names)
{
    // Nothing is shown when every file had a kind.
    if (names.empty())
        return;
    std::string text = "These files were not installed, since there is no folder for their kind "
                       "(only .cob, .rcb, .spr, .s16, .wav and .txt files are installed):\n";
    for (const auto& name : names)
        text += "\n" + package::ShownName(name);
    ShowInstallerMessage(text, MessageIcon::Exclamation);
}

} // namespace

FileInstaller::FileInstaller(FolderSet targetFolders, OverwriteQuestion question)
    : folders_(std::move(targetFolders)), question_(std::move(question))
{
}

std::string FileInstaller::TargetPath(const package::PackageFile& file) const
{
    // Files of no kind get an empty target, which InstallFiles treats as left out.
    const int folder = FolderOfKind(package::KindOfFileName(file.Name));
    if (folder < 0)
        return {};
    // The folder already ends in "/", and the installed name is turned from CP1252 into UTF-8.
    return folders_[static_cast<std::size_t>(folder)] + platform::Cp1252ToUtf8(InstalledName(file));
}

// Each file's target as the games under Wine find it: a file already there
// whose name differs only in case is the target, and so is the target of an
// earlier file of the package whose name does.
std::vector<std::string> FileInstaller::TargetsAsWineFindsThem(const package::Package& package) const
{
    std::vector<std::string> targets;
    std::map<std::string, std::string> targetOfName;
    for (const auto& file : package.Files) {
        std::string target = TargetPath(file);
        if (!target.empty()) {
            const std::string name = NameOf(target);
            const std::string folder = target.substr(0, target.size() - name.size());
            // The key joins the folder with the name in the form Wine compares. The first file
            // with a key takes the name of the entry Wine finds in the folder, or its own name
            // when there is none, and every later file with the same key gets that same target.
            auto [place, isNew] = targetOfName.try_emplace(folder + platform::NameAsWineCompares(name));
            if (isNew)
                place->second = folder + platform::EntryWineFinds(folder, name).value_or(name);
            target = place->second;
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

bool FileInstaller::NamesArePlain(const package::Package& package) const
{
    for (const auto& file : package.Files) {
        // Files of no kind are passed over here, since they are left out anyway. One kinded file
        // whose name cannot be written refuses the whole package before anything is written.
        if (package::KindOfFileName(file.Name) == PackageFileKind::None || package::FileNameToWrite(file.Name))
            continue;
        ShowInstallerMessage("The package holds a file named \"" + package::ShownName(file.Name) +
                                 "\", which is not a plain file name. Nothing was installed.",
                             MessageIcon::Critical);
        return false;
    }
    return true;
}

InstallOutcome FileInstaller::InstallFiles(const package::Package& package, const InstallProgress& progress)
{
    return InstallFiles(
        package,
        [&package](std::size_t index, package::FileBuffers&, const package::PieceSink& sink, std::string&) {
            // The data are already in memory; the buffers and the problem text go unused.
            return package::GiveInPieces(package.Files[index].Data, sink);
        },
        progress);
}

InstallOutcome FileInstaller::InstallFiles(const package::Package& listing, const FileDataSource& data,
                                           const InstallProgress& progress)
{
    if (!NamesArePlain(listing))
        return InstallOutcome::Refused;
    // The targets are worked out once, before any file is written, so files already on disk decide
    // the names and files written during this run do not.
    const std::vector<std::string> targets = TargetsAsWineFindsThem(listing);
    package::FileWritePipeline writes(
        targets,
        [&data](std::size_t index, package::FileBuffers& buffers, const package::PieceSink& sink,
                package::FileWriteFailure& failure) { return data(index, buffers, sink, failure.text); },
        package::Placing::InTurn, [this, &targets](std::size_t index) { return MayWriteAhead(targets[index]); });
    std::vector<std::string> leftOut;
    for (int i = 0; i < listing.FileCount(); ++i) {
        // Progress is told of every file, including those left out or skipped.
        if (progress)
            progress(i);
        const auto index = static_cast<std::size_t>(i);
        if (targets[index].empty()) {
            writes.Skip(index);
            leftOut.push_back(listing.Files[index].Name);
            continue;
        }
        const auto outcome = InstallFile(targets[index], index, writes);
        if (outcome != InstallOutcome::Complete)
            return outcome;
    }
    // The folders are flushed before the box naming the left-out files is shown.
    writes.FlushFolders();
    ReportLeftOut(leftOut);
    return InstallOutcome::Complete;
}

InstallOutcome FileInstaller::InstallFile(const std::string& target, std::size_t index,
                                          package::FileWritePipeline& writes)
{
    switch (ConfirmOverwrite(target)) {
    // The pipeline is told to drop the file, so its data are not written.
    case Decision::Skip: writes.Skip(index); return InstallOutcome::Complete;
    case Decision::Failed: return InstallOutcome::QuestionFailed;
    case Decision::Write: break;
    }
    package::FileWriteFailure failure;
    if (!writes.PutInPlace(index, failure)) {
        // The folders are flushed before the error box, even though the remaining files are not
        // installed.
        writes.FlushFolders();
        ShowInstallerMessage("Could not extract file!\n\n" + target + ": " + failure.text + ".", MessageIcon::Critical);
        return InstallOutcome::WriteFailed;
    }
    return InstallOutcome::Complete;
}

// A file that may have to be asked about waits for its turn; the answer may
// keep it from being written at all.
bool FileInstaller::MayWriteAhead(const std::string& target) const
{
    // Read from the worker threads while ConfirmOverwrite may change mode_, which is why mode_ is
    // atomic.
    return mode_ == OverwriteMode::YesToAll || !Exists(target);
}

FileInstaller::Decision FileInstaller::ConfirmOverwrite(const std::string& target)
{
    if (mode_ == OverwriteMode::YesToAll || !Exists(target))
        return Decision::Write;
    if (mode_ == OverwriteMode::NoToAll)
        return Decision::Skip;
    // With no question set, the answer is 0, so an existing target always ends in "Fatal error."
    // unless YesToAll or NoToAll is already standing.
    const int answer = question_ ? question_(NameOf(target)) : 0;
    if (answer < static_cast<int>(OverwriteMode::Yes) || answer > static_cast<int>(OverwriteMode::NoToAll)) {
        ShowInstallerMessage("Fatal error.", MessageIcon::Critical);
        return Decision::Failed;
    }
    // Any answer of 1 to 4 is kept. Yes or No apply to this file only: the mode then matches
    // neither YesToAll nor NoToAll, so the next existing target is asked about again.
    mode_ = static_cast<OverwriteMode>(answer);
    return mode_ == OverwriteMode::Yes || mode_ == OverwriteMode::YesToAll ? Decision::Write : Decision::Skip;
}

} // namespace installer
