/*
 * Scripts the platform's file dialogs for tests. The constructor installs Answer as the handler
 * and keeps the previous handler, which the destructor restores. Choose, ChooseMany and Cancel
 * queue results, and each dialog records its request and takes the oldest queued result.
 */
#include "file_dialog_answerer.h"

namespace platform {

FileDialogAnswerer::FileDialogAnswerer()
    : previous_(SetFileDialogHandler([this](const FileDialogRequest& r) { return Answer(r); }))
{
}

FileDialogAnswerer::~FileDialogAnswerer()
{
    SetFileDialogHandler(previous_);
}

void FileDialogAnswerer::Choose(const std::string& path, int filterIndex)
{
    ChooseMany({path}, filterIndex);
}

void FileDialogAnswerer::ChooseMany(const std::vector<std::string>& paths, int filterIndex)
{
    answers_.push_back(FileDialogResult{true, paths, filterIndex});
}

void FileDialogAnswerer::Cancel()
{
    answers_.push_back(FileDialogResult{});
}

// A dialog nobody scripted is cancelled, as a user closing it would.
FileDialogResult FileDialogAnswerer::Answer(const FileDialogRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty())
        return FileDialogResult{};
    // Results are used in the order they were queued, one per dialog.
    FileDialogResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace platform
