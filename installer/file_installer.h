#pragma once

#include "game_folders.h"
#include "core/package/file_write_pipeline.h"
#include "core/package/package.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace installer {

// The standing answer to the overwrite question for one installation.
enum class OverwriteMode { NotAsked = 0, Yes = 1, YesToAll = 2, No = 3, NoToAll = 4 };

// Asks whether the existing file (its name as found) may be replaced; any value
// other than the four answers means the question could not be asked.
using OverwriteQuestion = std::function<int(const std::string& existingName)>;

// Told the index of each file before it is written.
using InstallProgress = std::function<void(int index)>;

// Gives the data of the listed file at index to sink in pieces, through
// buffers it may use; false with the problem in words, or when the sink
// refused a piece. Called on worker threads, several at once.
using FileDataSource = std::function<bool(std::size_t index, package::FileBuffers& buffers,
                                          const package::PieceSink& sink, std::string& problem)>;

enum class InstallOutcome {
    Complete,      // every file written or skipped on purpose
    Refused,       // a name in the package is not a plain file name; nothing written
    WriteFailed,   // a file could not be written; the rest were not installed
    QuestionFailed // the overwrite question could not be shown
};

// Writes a package's files into the folder of their kind. Folders end in "/".
// Files of no known kind are left out and named in a box at the end.
// Shows its own boxes; "Installation complete." is left to the caller.
// Files are taken out and written on every core, a few ahead of the one whose
// turn it is, but each is put in place only in its turn: the questions, the
// boxes, the progress and what lands on disk are those of writing the files
// one after another. A file whose target exists is taken out only once it is
// known to be replaced.
class FileInstaller {
public:
    FileInstaller(FolderSet targetFolders, OverwriteQuestion question);

    InstallOutcome InstallFiles(const package::Package& package, const InstallProgress& progress = {});
    // The files of a listing whose data are taken out in pieces as they are written.
    InstallOutcome InstallFiles(const package::Package& listing, const FileDataSource& data,
                                const InstallProgress& progress = {});

    // The path a packaged file goes to, or empty when it has no kind.
    std::string TargetPath(const package::PackageFile& file) const;

    OverwriteMode Mode() const { return mode_; }

private:
    enum class Decision { Write, Skip, Failed };

    bool NamesArePlain(const package::Package& package) const;
    std::vector<std::string> TargetsAsWineFindsThem(const package::Package& package) const;
    InstallOutcome InstallFile(const std::string& target, std::size_t index, package::FileWritePipeline& writes);
    Decision ConfirmOverwrite(const std::string& target);
    bool MayWriteAhead(const std::string& target) const;

    FolderSet folders_;
    OverwriteQuestion question_;
    std::atomic<OverwriteMode> mode_ = OverwriteMode::NotAsked; // read by the writing threads
};

} // namespace installer
