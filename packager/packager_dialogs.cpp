/*
 * Builds the file dialog requests for the builder's four commands: open, save a definition as,
 * build, and add files. Each filter string holds "description|patterns" pairs, which
 * ParseFileFilter splits. The open dialogs share flags that demand an existing file, and the save
 * dialogs share flags that ask before overwriting. BuildRequest chooses the first filter from the
 * ending of the name it proposes.
 */
#include "packager_dialogs.h"

#include "core/package/package_file_kind.h"

namespace packager {

namespace {

using namespace platform;

// The OFN_ constants come from platform through the using directive.
constexpr unsigned kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES;
constexpr unsigned kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES;

FileDialogRequest Request(FileDialogKind kind, const char* title, const char* filter, unsigned flags)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.flags = flags;
    return request;
}

bool EndsWithLower(const std::string& name, const char* ending)
{
    const std::string lower = package::LastThreeLower(name);
    // The size test comes after LastThreeLower has already run; with it, "a.exe" matches but "exe"
    // alone does not.
    return name.size() >= 4 && name[name.size() - 4] == '.' && lower == ending;
}

} // namespace

FileDialogRequest OpenRequest()
{
    return Request(FileDialogKind::Open, "Open File...",
                   "All Package Files (*.pkd;*.exe;*.pkg)|*.pkd;*.exe;*.pkg|"
                   "Package Definition Files (*.pkd)|*.pkd|"
                   "Package Files (*.exe;*.pkg)|*.exe;*.pkg|"
                   "All Files (*.*)|*.*",
                   kOpenFlags);
}

FileDialogRequest SaveDefinitionAsRequest()
{
    auto request = Request(FileDialogKind::Save, "Save Package Definition As...",
                           "Package Definition Files (*.pkd)|*.pkd|All Files (*.*)|*.*", kSaveFlags);
    // A definition saved under a name without ".pkd" could not be opened again.
    request.defaultExtension = "pkd";
    return request;
}

FileDialogRequest BuildRequest(const std::string& proposedName)
{
    auto request = Request(FileDialogKind::Save, "Build Package...",
                           "Self-extracting Package Files (*.exe)|*.exe|"
                           "Package Files (*.pkg)|*.pkg|"
                           "All Files (*.*)|*.*",
                           kSaveFlags);
    request.fileName = proposedName;
    // filterIndex counts from 1: "x.exe" starts on the .exe filter, "x.pkg" on the .pkg filter,
    // and any other name on All Files.
    request.filterIndex = EndsWithLower(proposedName, "exe") ? 1 : EndsWithLower(proposedName, "pkg") ? 2 : 3;
    return request;
}

FileDialogRequest AddFileRequest()
{
    // Several files can be chosen at once, and this list offers no All Files filter.
    return Request(FileDialogKind::Open, "Add File...",
                   "Creatures Files (*.cob;*.rcb;*.spr;*.s16;*.wav;*.txt)|*.cob;*.rcb;*.spr;*.s16;*.wav;*.txt|"
                   "COB Files (*.cob)|*.cob|"
                   "RCB Files (*.rcb)|*.rcb|"
                   "SPR Files (*.spr;*.s16)|*.spr;*.s16|"
                   "WAV Files (*.wav)|*.wav|"
                   "Text Files (*.txt)|*.txt",
                   kOpenFlags | OFN_ALLOWMULTISELECT);
}

} // namespace packager
