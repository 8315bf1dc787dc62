#include "package_extraction.h"

#include "core/ui_common/game_text.h"
#include "core/package/file_write_pipeline.h"
#include "core/package/packaged_name.h"
#include "packager_messages.h"
#include "platform/cp1252.h"
#include "platform/qt/text_codec.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace packager {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

std::string ErrorText(int number)
{
    return "Error " + std::to_string(number) + ": " + platform::SystemErrorText(number);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool StandsForAFile(const Package& package, int file)
{
    return file >= 0 && file < package.FileCount();
}

// Only package files whose names are plain after their folder part is dropped
// are written; one that is not stops the whole command.
bool NamesArePlain(const Package& package, const std::vector<int>& files)
{
    for (const int file : files) {
        if (!StandsForAFile(package, file) || FileNameToWrite(package.Files[file].Name))
            continue;
        Say("\"" + platform::Cp1252ToUtf8(package.Files[file].Name) +
            "\" is not a plain file name, so it cannot be extracted. Nothing was extracted.");
        return false;
    }
    return true;
}

// The definition holds its paths in Windows-1252, so an entry that is to
// name its written file takes only a target it can hold.
bool DefinitionCanNameTargets(const std::vector<Extraction>& plan)
{
    for (const Extraction& extraction : plan) {
        if (!extraction.entryTakesTarget)
            continue;
        const QString target = platform::FromUtf8(extraction.target);
        const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(target);
        if (!refused)
            continue;
        Say("Nothing was extracted: the package definition could not name " + extraction.target + ".\n\n" +
                ui_common::OutsideCp1252Message(*refused),
            MessageButtons::OK, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace

std::vector<Extraction> PlanExtraction(const PackageDefinition& definition, const Package& package,
                                       const std::vector<int>& fileOfEntry, const std::vector<int>& entries,
                                       const std::string& folder)
{
    std::vector<int> files;
    for (const int entry : entries)
        files.push_back(fileOfEntry[static_cast<std::size_t>(entry)]);
    if (!NamesArePlain(package, files))
        return {};
    std::vector<Extraction> plan;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!StandsForAFile(package, files[i]))
            continue;
        const std::string& name = package.Files[static_cast<std::size_t>(files[i])].Name;
        plan.push_back({entries[i], files[i], folder + platform::Cp1252ToUtf8(*FileNameToWrite(name)),
                        definition.Files[static_cast<std::size_t>(entries[i])] == name});
    }
    if (!DefinitionCanNameTargets(plan))
        return {};
    return plan;
}

// The files are taken out and written on every core a few ahead, but one is
// put in place only in its turn; what is ahead of a failure or a Cancel is
// dropped without a trace.
std::vector<std::size_t> WriteExtractions(const Package& package, const WrittenPackage* packageFile,
                                          const ZlibApi* zlib, const std::vector<Extraction>& plan)
{
    std::vector<std::string> targets;
    for (const Extraction& extraction : plan)
        targets.push_back(extraction.target);
    const auto bytes = [&](std::size_t i, FileBuffers& buffers, const PieceSink& sink, FileWriteFailure& failure) {
        const auto file = static_cast<std::size_t>(plan[i].file);
        if (packageFile == nullptr)
            return GiveInPieces(package.Files[file].Data, sink);
        const auto result = packageFile->StreamFile(file, *zlib, buffers, sink);
        if (!result && result.status != PackageReadStatus::SinkRefused) {
            failure.errorNumber = result.status == PackageReadStatus::CannotOpen ? errno : EIO;
            failure.zlibResult = result.status == PackageReadStatus::DecompressionFailed ? result.zlibResult : 0;
        }
        return static_cast<bool>(result);
    };
    FileWritePipeline writes(targets, bytes, Placing::InTurn);
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (Exists(plan[i].target)) {
            const auto answer = Say(plan[i].target + " already exists. Overwrite?", MessageButtons::YesNoCancel);
            if (answer == MessageAnswer::No) {
                writes.Skip(i);
                continue;
            }
            if (answer != MessageAnswer::Yes)
                break;
        }
        FileWriteFailure failure;
        if (!writes.PutInPlace(i, failure)) {
            writes.FlushFolders();
            Say(failure.zlibResult != 0 ? "Compress error: " + std::to_string(failure.zlibResult)
                                        : ErrorText(failure.errorNumber != 0 ? failure.errorNumber : EIO));
            break;
        }
        placed.push_back(i);
    }
    return placed;
}

} // namespace packager
