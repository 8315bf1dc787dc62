#pragma once

// The programs' real file dialogs leave the process in the folder of the file
// a user chose, as the platform's dialogs do; the test answerers do not. While
// one of these lives, every confirmed dialog does it too.
#include "around_file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace testsupport {

class FolderChangingDialogs : public AroundFileDialogs {
public:
    FolderChangingDialogs() : AroundFileDialogs(ChangeFolder) {}

private:
    static platform::FileDialogResult ChangeFolder(const platform::FileDialogRequest& request, const Answer& answer)
    {
        platform::FileDialogResult result = answer();
        if (result.accepted && !result.paths.empty() && request.kind != platform::FileDialogKind::Folder &&
            (request.flags & platform::OFN_NOCHANGEDIR) == 0)
            QDir::setCurrent(QFileInfo(QString::fromStdString(result.Path())).absolutePath());
        return result;
    }
};

} // namespace testsupport
