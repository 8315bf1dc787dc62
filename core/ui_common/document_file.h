#pragma once

#include "platform/file_io.h"

#include <optional>
#include <string>
#include <vector>

namespace ui_common {

// The files a window's document belongs to: the one it was opened from and
// the one it was last saved to, each as it was then. A save onto one of them
// asks first where that file changed on disk since (another window or program
// wrote it; where its name now leads to another file, a link put in its place,
// the question names the file the save would write), or where the save names
// it under another name (a link, or a change of type that renamed the document
// onto one); a Save to any other file of which one is there already (the
// document's name changed without a file dialog: a change of type, a package
// opened beside its definition) replaces it only when the user says so, as
// Save As asks. No to any question leaves the file, and the document, unsaved.
// A name that leads through a link that a save does not follow
// (platform::MayFollowLink) asks nothing: the save refuses it and says why.
// Paths are UTF-8.
class DocumentFile {
public:
    // The document was opened from path.
    void OpenedFrom(const std::string& path);
    // The document was saved to path.
    void SavedTo(const std::string& path);
    // A new document, or one that no file holds yet.
    void Forget();

    // Whether a Save, which names its file without a dialog, may write path:
    // yes when nothing of that name is there; for one of the document's files,
    // as the file system tells (links and other spellings included), when the
    // questions above are answered Yes; else when the box of title says so.
    bool MaySaveTo(const std::string& path, const std::string& title) const;
    // The same for a Save As, whose dialog has asked about a file that is
    // there: only one of the document's own files asks again.
    bool MaySaveAsTo(const std::string& path, const std::string& title) const;

private:
    struct OwnFile {
        std::string path;
        std::optional<platform::FileVersion> version;
        std::string behind; // the file path led to then (platform::FileBehindLinks)
    };
    static OwnFile Remembered(const std::string& path);
    const OwnFile* OwnFileNamed(const std::string& path) const;
    static bool MayReplaceOwnFile(const OwnFile& own, const std::string& path, const std::string& title);

    OwnFile openedFrom_;
    OwnFile savedTo_;
};

// What an open says where saves into path were cut short (the program was
// killed, the machine stopped) and left copies of its earlier bytes: the
// first ten by name, and how many more there are.
std::string KeptCopiesNotice(const std::string& path, const std::vector<std::string>& copies);

// Shows that notice, in a box of title, where saves into path left copies
// (platform::KeptCopiesOf); nothing where they left none. The programs call it
// as they open a file, before they read it, so that a file that no longer
// reads still says where its earlier bytes are.
void TellOfKeptCopies(const std::string& path, const std::string& title);

// The question a save asks before it replaces a file of path that is there already.
std::string ReplaceExistingFileQuestion(const std::string& path);

// The question a save asks before it replaces a file of the document's that
// changed on disk since it was opened or saved.
std::string ChangedOnDiskQuestion(const std::string& path);

// The question a save asks before it writes file, where the name of the
// document's file, path, led to another file when it was opened or saved:
// another's link, or a link to another file, has taken the name since.
std::string LeadsElsewhereQuestion(const std::string& path, const std::string& file);

// The question a save asks before it writes the document's own file, own,
// through another name of it, path.
std::string OtherNameOfOwnFileQuestion(const std::string& path, const std::string& own);

} // namespace ui_common
