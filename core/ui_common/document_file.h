#pragma once

#include <string>

namespace ui_common {

// The files a window's document belongs to: the one it was opened from and
// the one it was last saved to. A Save to any other file of which one is there
// already (the document's name changed without a file dialog: a change of
// type, a package opened beside its definition) replaces it only when the user
// says so, as Save As asks. Paths are UTF-8.
class DocumentFile {
public:
    // The document was opened from path.
    void OpenedFrom(const std::string& path)
    {
        openedFrom_ = path;
        savedTo_.clear();
    }
    // The document was saved to path.
    void SavedTo(const std::string& path) { savedTo_ = path; }
    // A new document, or one that no file holds yet.
    void Forget()
    {
        openedFrom_.clear();
        savedTo_.clear();
    }

    // Whether a Save may write path: yes when path names one of the document's
    // files, as the file system tells (links and other spellings included), or
    // nothing of that name is there; else the box of title asks, and No keeps
    // both files as they are.
    bool MaySaveTo(const std::string& path, const std::string& title) const;

private:
    bool IsOwnFile(const std::string& path) const;

    std::string openedFrom_;
    std::string savedTo_;
};

// The question a save asks before it replaces a file of path that is there already.
std::string ReplaceExistingFileQuestion(const std::string& path);

} // namespace ui_common
