#include "document_file.h"

#include "platform/in_place_write.h"
#include "platform/link_rule.h"
#include "platform/message_box.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace ui_common {

namespace {

// A link of that name counts as there, whatever it leads to.
bool IsThere(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Whether two paths are one name, however they are spelt; links count as names of their own.
bool IsSameName(const std::string& first, const std::string& second)
{
    std::error_code error;
    const auto spelt = [&error](const std::string& path) {
        return std::filesystem::absolute(path, error).lexically_normal();
    };
    return spelt(first) == spelt(second);
}

// A save through path refuses a link on the way, and says so itself.
bool SaveRefusesLinks(const std::string& path)
{
    return platform::FollowLinks(path).Refused();
}

bool SaysYes(const std::string& question, const std::string& title)
{
    return platform::ShowMessageBox(question, title, platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::YesNo, 2) == platform::MessageAnswer::Yes;
}

} // namespace

std::string KeptCopiesNotice(const std::string& path, const std::vector<std::string>& copies)
{
    std::string text = "A save into " + path +
                       " was cut short, and the file may be incomplete. The file as it was before that save is "
                       "kept in:\n";
    // The folders may hold any number of them; the box names a few, so that it fits on the screen.
    constexpr std::size_t kNamed = 10;
    for (std::size_t i = 0; i < copies.size() && i < kNamed; ++i)
        text += "\n" + copies[i];
    if (copies.size() > kNamed)
        text += "\n(and " + std::to_string(copies.size() - kNamed) + " more named like these)";
    return text + "\n\nTake it back from there if you need it, and delete the copy once you do not.";
}

void TellOfKeptCopies(const std::string& path, const std::string& title)
{
    const std::vector<std::string> copies = platform::KeptCopiesOf(path);
    if (!copies.empty())
        platform::ShowMessageBox(KeptCopiesNotice(path, copies), title, platform::MessageIcon::Exclamation);
}

std::string ReplaceExistingFileQuestion(const std::string& path)
{
    return path + " already exists.\nDo you want to replace it?";
}

std::string ChangedOnDiskQuestion(const std::string& path)
{
    return path + " has changed on disk since it was opened. Replace it?";
}

std::string LeadsElsewhereQuestion(const std::string& path, const std::string& file)
{
    return path + " has changed on disk since it was opened: it now leads to " + file +
           ".\nDo you want to replace " + file + "?";
}

std::string OtherNameOfOwnFileQuestion(const std::string& path, const std::string& own)
{
    return path + " is another name of " + own + ", the file this document was opened from or last saved to.\n"
                  "Do you want to replace it?";
}

DocumentFile::OwnFile DocumentFile::Remembered(const std::string& path)
{
    return {path, platform::CurrentFileVersion(path), platform::FileBehindLinks(path).value_or(path)};
}

void DocumentFile::OpenedFrom(const std::string& path)
{
    openedFrom_ = Remembered(path);
    savedTo_ = {};
}

void DocumentFile::SavedTo(const std::string& path)
{
    savedTo_ = Remembered(path);
    // Saved through another name of the file it was opened from, it is that file as now written.
    if (!openedFrom_.path.empty() && platform::IsSameFile(path, openedFrom_.path))
        openedFrom_ = Remembered(openedFrom_.path);
}

void DocumentFile::Forget()
{
    openedFrom_ = {};
    savedTo_ = {};
}

const DocumentFile::OwnFile* DocumentFile::OwnFileNamed(const std::string& path) const
{
    for (const OwnFile* own : {&savedTo_, &openedFrom_})
        if (!own->path.empty() && platform::IsSameFile(path, own->path))
            return own;
    return nullptr;
}

bool DocumentFile::MayReplaceOwnFile(const OwnFile& own, const std::string& path, const std::string& title)
{
    const bool sameName = IsSameName(path, own.path);
    if (!sameName && !SaysYes(OtherNameOfOwnFileQuestion(path, own.path), title))
        return false;
    // Where the name leads elsewhere now, the file it leads to is the one asked about, there or not.
    if (sameName) {
        const std::string behind = platform::FileBehindLinks(own.path).value_or(own.path);
        if (behind != own.behind)
            return SaysYes(LeadsElsewhereQuestion(path, behind), title);
    }
    const std::optional<platform::FileVersion> now = platform::CurrentFileVersion(path);
    // A file that is gone has nothing left to lose.
    if (now && now != own.version && !SaysYes(ChangedOnDiskQuestion(path), title))
        return false;
    return true;
}

bool DocumentFile::MaySaveTo(const std::string& path, const std::string& title) const
{
    if (!IsThere(path) || SaveRefusesLinks(path))
        return true;
    if (const OwnFile* own = OwnFileNamed(path))
        return MayReplaceOwnFile(*own, path, title);
    return SaysYes(ReplaceExistingFileQuestion(path), title);
}

bool DocumentFile::MaySaveAsTo(const std::string& path, const std::string& title) const
{
    const OwnFile* own = IsThere(path) && !SaveRefusesLinks(path) ? OwnFileNamed(path) : nullptr;
    return own == nullptr || MayReplaceOwnFile(*own, path, title);
}

} // namespace ui_common
