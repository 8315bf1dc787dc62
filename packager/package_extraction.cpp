/*
 * Carries out the Extract command. PlanExtraction maps the chosen list rows to package files and
 * target paths, and checks every name before anything is written. WriteExtractions streams each
 * file through a FileWritePipeline that places files in plan order. ExtractUnderProgress runs that
 * on a worker thread under a progress window. The worker and the window share one BuildProgress:
 * the worker reads Cancelled between files and inside them, and adds the bytes and finished files
 * to it. Boxes raised while writing go to the window thread through SayFromExtract.
 */
#include "package_extraction.h"

#include "core/package/file_write_pipeline.h"
#include "core/package/packaged_name.h"
#include "frm_build_progress.h"
#include "packager_messages.h"
#include "platform/cp1252.h"

#include <cerrno>
#include <new>
#include <sys/stat.h>

namespace packager {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

std::string ErrorText(int number)
{
    // For example "Error 2: " followed by the system's text for that number.
    return "Error " + std::to_string(number) + ": " + platform::SystemErrorText(number);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a link, so a dangling symbolic link at the target still counts as
    // there and gets the overwrite question.
    return ::lstat(path.c_str(), &info) == 0;
}

bool StandsForAFile(const package::Package& package, int file)
{
    // Filters out the -1 of rows with no package file, as well as any index past the end.
    return file >= 0 && file < package.FileCount();
}

// Only package files whose names are plain after their folder part is dropped
// are written; one that is not stops the whole command.
bool NamesArePlain(const package::Package& package, const std::vector<int>& files)
{
    for (const int file : files) {
        // Rows with no package file pass here and are dropped later in planning; the first name
        // that FileNameToWrite rejects shows its box and ends the check.
        if (!StandsForAFile(package, file) || package::FileNameToWrite(package.Files[file].Name))
            continue;
        Say("\"" + package::ShownName(package.Files[file].Name) +
            "\" is not a plain file name, so it cannot be extracted. Nothing was extracted.");
        return false;
    }
    return true;
}

} // namespace

std::vector<Extraction> PlanExtraction(const PackageEntries& definitionEntries, const package::Package& package,
                                       const std::vector<int>& entries, const std::string& folder)
{
    std::vector<int> files;
    for (const int entry : entries) {
        // A row outside the list gets -1, which planning then drops like a row with no package
        // file.
        const bool known = entry >= 0 && static_cast<std::size_t>(entry) < definitionEntries.size();
        files.push_back(known ? definitionEntries[static_cast<std::size_t>(entry)].PackageFile : -1);
    }
    if (!NamesArePlain(package, files))
        return {};
    std::vector<Extraction> plan;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!StandsForAFile(package, files[i]))
            continue;
        const std::string& name = package.Files[static_cast<std::size_t>(files[i])].Name;
        // FileNameToWrite cannot fail here, since NamesArePlain checked every kept file; folder
        // already ends in "/", and the name is turned from Windows-1252 into UTF-8 for the disk.
        plan.push_back({entries[i], files[i], folder + platform::Cp1252ToUtf8(*package::FileNameToWrite(name)),
                        definitionEntries[static_cast<std::size_t>(entries[i])].OnlyInPackage()});
    }
    return plan;
}

namespace {

// A box of the extract, which runs on a thread of its own, shown on the windows' thread.
MessageAnswer SayFromExtract(const std::string& text, MessageButtons buttons = MessageButtons::OK)
{
    MessageAnswer answer = MessageAnswer::OK;
    // The lambda captures answer by reference, so the box's answer shown on the window thread
    // lands in this function's variable.
    frmBuildProgress::OnWindowThread([&] { answer = Say(text, buttons); });
    return answer;
}

void BeginProgress(package::BuildProgress& progress, const package::Package& package,
                   const package::PackageOnDisk* packageFile, const std::vector<Extraction>& plan)
{
    std::uint64_t bytes = 0;
    for (const Extraction& extraction : plan) {
        const auto file = static_cast<std::size_t>(extraction.file);
        // With a package on disk the sizes come from its layout, where at() throws on a bad index;
        // otherwise they come from the data in memory. AddBytes later counts towards this total.
        bytes += packageFile != nullptr ? packageFile->Layout().Files.at(file).Size : package.Files[file].Size();
    }
    progress.Begin(plan.size(), bytes);
}

} // namespace

// The files are taken out and written on every core a few ahead, but one is
// put in place only in its turn; what is ahead of a failure or a Cancel is
// dropped without a trace, and so is the file being written when the
// progress is cancelled.
std::vector<std::size_t> WriteExtractions(const package::Package& package, const package::PackageOnDisk* packageFile,
                                          const package::ZlibApi* zlib, const std::vector<Extraction>& plan,
                                          package::BuildProgress& progress)
{
    // The pipeline's index i is plan's index i, so Skip and PutInPlace take the same numbers as
    // the plan.
    std::vector<std::string> targets;
    for (const Extraction& extraction : plan)
        targets.push_back(extraction.target);
    // Producer the pipeline calls for file i: it passes pieces to sink and fills failure when a
    // read goes wrong; a false result drops that file.
    const auto bytes = [&](std::size_t i, package::FileBuffers& buffers, const package::PieceSink& sink,
                           package::FileWriteFailure& failure) {
        if (progress.Cancelled())
            return false;
        const package::PieceSink counted = [&](std::string_view piece) {
            // Checking Cancelled on every piece stops a file part-way through; the false makes its
            // producer fail, so the half-written file is dropped.
            if (progress.Cancelled() || !sink(piece))
                return false;
            progress.AddBytes(piece.size());
            return true;
        };
        const auto file = static_cast<std::size_t>(plan[i].file);
        if (packageFile == nullptr)
            return package::GiveInPieces(package.Files[file].Data, counted);
        const auto result = packageFile->StreamFile(file, *zlib, buffers, counted);
        // SinkRefused comes from the counting sink itself (a Cancel or the pipeline saying no) and
        // is not reported. An open failure keeps errno, a failed decompression keeps zlib's
        // result, and any other read failure becomes EIO.
        if (!result && result.status != package::PackageReadStatus::SinkRefused) {
            failure.errorNumber = result.status == package::PackageReadStatus::CannotOpen ? errno : EIO;
            failure.zlibResult =
                result.status == package::PackageReadStatus::DecompressionFailed ? result.zlibResult : 0;
        }
        return static_cast<bool>(result);
    };
    package::FileWritePipeline writes(targets, bytes, package::Placing::InTurn);
    std::vector<std::size_t> placed;
    std::size_t i = 0;
    // No new file is taken once progress is cancelled; the files left over go to the loop after
    // this one.
    for (; i < plan.size() && !progress.Cancelled(); ++i) {
        if (Exists(plan[i].target)) {
            const auto answer =
                SayFromExtract(plan[i].target + " already exists. Overwrite?", MessageButtons::YesNoCancel);
            // No skips this file. A Cancel of progress while the question was open skips it too,
            // and the loop condition then hands the rest to the loop after this one.
            if (answer == MessageAnswer::No || progress.Cancelled()) {
                writes.Skip(i);
                continue;
            }
            // A Cancel of the question, or any answer other than Yes or No, ends the command with
            // the files placed so far.
            if (answer != MessageAnswer::Yes)
                return placed;
        }
        package::FileWriteFailure failure;
        if (!writes.PutInPlace(i, failure)) {
            // A failure caused by a Cancel gets no box; continue ends this loop past the failed
            // file.
            if (progress.Cancelled())
                continue;
            writes.FlushFolders();
            // A zlib result is shown in preference to an error number, and with neither one EIO is
            // shown.
            SayFromExtract(failure.zlibResult != 0 ? "Compress error: " + std::to_string(failure.zlibResult)
                                                   : ErrorText(failure.errorNumber != 0 ? failure.errorNumber : EIO));
            return placed;
        }
        placed.push_back(i);
        progress.FileDone();
    }
    // After a Cancel the files written whole ahead still take their places,
    // but none replaces a file without its question; those being written
    // stop at their next piece and are dropped, and no more are begun.
    for (; i < plan.size(); ++i) {
        package::FileWriteFailure dropped;
        // The details of a failure after a Cancel are not shown; that file is simply not placed.
        if (Exists(plan[i].target))
            writes.Skip(i);
        else if (writes.PutInPlace(i, dropped))
            placed.push_back(i);
    }
    return placed;
}

std::vector<std::size_t> ExtractUnderProgress(QWidget* parent, const package::Package& package,
                                              const package::PackageOnDisk* packageFile, const package::ZlibApi* zlib,
                                              const std::vector<Extraction>& plan)
{
    package::BuildProgress progress;
    // The totals must be set before the progress window runs and shows them.
    BeginProgress(progress, package, packageFile, plan);
    std::vector<std::size_t> placed;
    frmBuildProgress::Run(
        parent, progress,
        [&] {
            try {
                placed = WriteExtractions(package, packageFile, zlib, plan, progress);
            } catch (const std::bad_alloc&) {
                // Running out of memory while writing is shown as ENOMEM's error text.
                SayFromExtract(ErrorText(ENOMEM));
            }
        },
        QStringLiteral("Extracting files..."));
    // Only a Cancel gets this count; a failure has already had its own box. For example, "Extract
    // was cancelled. 2 of the 5 files were written."
    if (progress.Cancelled())
        Say("Extract was cancelled. " + std::to_string(placed.size()) + " of the " + std::to_string(plan.size()) +
            (plan.size() == 1 ? " file was written." : " files were written."));
    return placed;
}

} // namespace packager
