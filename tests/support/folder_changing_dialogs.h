#pragma once

// The programs' real file dialogs leave the process in the folder of the file
// a user chose, as the platform's dialogs do; the test answerers do not. While
// one of these lives, every confirmed dialog does it too.
#include "platform/file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace testsupport {

class FolderChangingDialogs {
public:
    FolderChangingDialogs()
    {
        previous_ = platform::SetFileDialogHandler([this](const platform::FileDialogRequest& request) {
            platform::FileDialogResult result = previous_ ? previous_(request) : platform::FileDialogResult{};
            if (result.accepted && !result.paths.empty() && request.kind != platform::FileDialogKind::Folder &&
                (request.flags & platform::OFN_NOCHANGEDIR) == 0)
                QDir::setCurrent(QFileInfo(QString::fromStdString(result.Path())).absolutePath());
            return result;
        });
    }
    ~FolderChangingDialogs() { platform::SetFileDialogHandler(previous_); }
    FolderChangingDialogs(const FolderChangingDialogs&) = delete;
    FolderChangingDialogs& operator=(const FolderChangingDialogs&) = delete;

private:
    platform::FileDialogHandler previous_;
};

} // namespace testsupport
