#include "document_file.h"

#include "platform/file_io.h"
#include "platform/message_box.h"

#include <sys/stat.h>

namespace ui_common {

namespace {

// A link of that name counts as there, whatever it leads to.
bool IsThere(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string ReplaceExistingFileQuestion(const std::string& path)
{
    return path + " already exists.\nDo you want to replace it?";
}

bool DocumentFile::IsOwnFile(const std::string& path) const
{
    for (const std::string* own : {&openedFrom_, &savedTo_})
        if (!own->empty() && platform::IsSameFile(path, *own))
            return true;
    return false;
}

bool DocumentFile::MaySaveTo(const std::string& path, const std::string& title) const
{
    if (!IsThere(path) || IsOwnFile(path))
        return true;
    return platform::ShowMessageBox(ReplaceExistingFileQuestion(path), title, platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::YesNo, 2) == platform::MessageAnswer::Yes;
}

} // namespace ui_common
