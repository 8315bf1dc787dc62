#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// One service for the common open and save dialogs and the folder picker.
// Programs install the Qt dialogs; tests install a FileDialogAnswerer.
// Paths are UTF-8.

enum class FileDialogKind { Open, Save, Folder };

// The options of the platform's open and save dialogs that the programs use.
enum FileDialogFlag : unsigned {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_EXTENSIONDIFFERENT = 0x400,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_CREATEPROMPT = 0x2000,
    OFN_EXPLORER = 0x80000,
    OFN_LONGNAMES = 0x200000,
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    // Pairs of description and patterns, as "Sprite Files (*.spr)|*.spr|All Files|*.*".
    std::string filter;
    int filterIndex = 1;      // 1-based
    std::string initialFolder; // empty: the process's current folder
    std::string fileName;      // proposed name (save) or start folder (folder picker)
    // Without a dot, as "pkd": a name saved without an extension gets one,
    // that of the chosen filter where it names one kind of file, else this.
    std::string defaultExtension;
    unsigned flags = 0;
};

struct FileDialogResult {
    bool accepted = false;            // false: the user cancelled
    std::vector<std::string> paths;   // full paths; several only with OFN_ALLOWMULTISELECT
    int filterIndex = 1;              // the filter the user chose, 1-based

    const std::string& Path() const { return paths.front(); }
};

using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest&)>;

FileDialogResult ShowFileDialog(const FileDialogRequest& request);

// Installs the handler for every later dialog and returns the one it replaces.
// Without a handler every dialog is cancelled.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The filter string as (description, patterns) pairs; patterns split at ';'.
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};
std::vector<FileFilter> ParseFileFilter(const std::string& filter);

// What a filter shows: its description when that already names every one of
// its patterns, as "COB Files (*.cob)", else the description and the patterns.
std::string FilterLabel(const FileFilter& filter);
// The description without the patterns it names at its end.
std::string FilterName(const FileFilter& filter);
// The patterns that files are matched with here: "*.*" means every file, also
// one without a dot in its name.
std::vector<std::string> MatchingPatterns(const FileFilter& filter);

// The path with ".extension" added when its file name has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// The extension (without the dot) that a save dialog adds to a name typed
// without one while the filter of that index is chosen: the filter's own when
// it names one kind of file ("*.zep", "*.cob.gz"), else the request's default
// extension; nothing when the request has none.
std::string ExtensionToAdd(const FileDialogRequest& request, int filterIndex);

} // namespace platform
