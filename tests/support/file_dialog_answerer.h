#pragma once

#include "platform/file_dialog.h"

#include <deque>
#include <vector>

namespace platform {

// Test stand-in for the file dialogs and the folder picker: answers from a
// script and keeps every request. Installs itself while it lives.
class FileDialogAnswerer {
public:
    FileDialogAnswerer();
    ~FileDialogAnswerer();
    FileDialogAnswerer(const FileDialogAnswerer&) = delete;
    FileDialogAnswerer& operator=(const FileDialogAnswerer&) = delete;

    void Choose(const std::string& path, int filterIndex = 1);
    void ChooseMany(const std::vector<std::string>& paths, int filterIndex = 1);
    void Cancel();

    const std::vector<FileDialogRequest>& Requests() const { return requests_; }
    const FileDialogRequest& Last() const { return requests_.back(); }

private:
    FileDialogResult Answer(const FileDialogRequest& request);

    std::vector<FileDialogRequest> requests_;
    std::deque<FileDialogResult> answers_;
    FileDialogHandler previous_;
};

} // namespace platform
