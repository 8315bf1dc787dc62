// Files dropped on the window: added to the list, or opened, by their endings.
#include "frm_packager.h"

#include "core/package/package_file_kind.h"
#include "platform/qt/text_codec.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace packager {

void frmPackager::DropFiles(const std::vector<std::string>& paths)
{
    for (const auto& path : paths) {
        const std::string ending = package::LastThreeLower(path);
        if (package::KindOfFileName(path) != package::PackageFileKind::None)
            AddFile(path);
        else if (ending == "pkd" || ending == "pkg" || ending == "exe")
            OpenFileByExtension(path);
    }
}

void frmPackager::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter and move share one test, so a drag is accepted or refused the same way throughout.
    dragMoveEvent(event);
}

void frmPackager::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmPackager::dropEvent(QDropEvent* event)
{
    // The test is repeated at the drop itself; URLs that are not local files are then dropped
    // silently below.
    if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(platform::ToUtf8(url.toLocalFile()));
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    DropFiles(paths);
}

} // namespace packager
