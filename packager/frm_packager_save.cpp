// Save and Save As: the definition written to its ".pkd" file, after the
// author was offered to extract the files that lie only in an opened package.
#include "frm_packager.h"

#include "core/ui_common/path_routines.h"
#include "packager_dialogs.h"
#include "packager_messages.h"
#include "platform/printable_text.h"

#include <cctype>

namespace packager {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

} // namespace

package::PackageDefinition frmPackager::Definition() const
{
    return DefinitionToSave(definition_, entries_, definitionPath_);
}

bool frmPackager::SaveDefinition()
{
    UpdatePackageDefinition();
    if (definitionPath_.empty())
        return SaveDefinitionAs();
    if (!OfferToExtractFilesOnlyInPackage() || !definitionFile_.MaySaveTo(definitionPath_, kProgramTitle))
        return false;
    return WriteDefinition();
}

std::vector<std::string> frmPackager::FilesOnlyInPackage() const
{
    std::vector<std::string> names;
    for (const PackageEntry& entry : entries_) {
        if (entry.OnlyInPackage())
            names.push_back(platform::EscapedControls(ShownText(entry)));
    }
    return names;
}

// A definition can list the files of an opened package by their names alone,
// which no build finds; before it is written the author may extract them, so
// that it names the files extracted. False when the save is not to go on.
bool frmPackager::OfferToExtractFilesOnlyInPackage()
{
    for (std::vector<std::string> names = FilesOnlyInPackage(); !names.empty(); names = FilesOnlyInPackage()) {
        std::string text = "A build will not find these files: they are only in the package that was opened, and "
                           "the definition lists them by their names alone.\n";
        for (const std::string& name : names)
            text += "\n" + name;
        text += "\n\nExtract them first, so that the definition names the files extracted?";
        const MessageAnswer answer = Say(text, MessageButtons::YesNoCancel, MessageIcon::Exclamation);
        if (answer == MessageAnswer::No)
            return true;
        if (answer != MessageAnswer::Yes)
            return false;
        std::vector<int> held;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].OnlyInPackage())
                held.push_back(static_cast<int>(i));
        }
        const bool extracted = ExtractEntries(held);
        DisplayPackageDefinition();
        if (!extracted)
            return false;
    }
    return true;
}

bool frmPackager::WriteDefinition()
{
    const package::PackageDefinition saved = Definition();
    std::string problem;
    if (!package::WritePackageDefinition(definitionPath_, saved, &problem)) {
        std::string text = "Unable to save package definition to " + definitionPath_ + "!";
        // Why: a value that would break the file's lines, or the system's reason.
        if (!problem.empty()) {
            problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
            text += "\n\n" + problem + ".";
        }
        Say(text);
        return false;
    }
    definition_.Modified = false;
    definitionFile_.SavedTo(definitionPath_);
    AddRecentFile(definitionPath_);
    SayWhatTheDefinitionDoesNotName();
    return true;
}

// A definition holds Windows-1252 only: the paths the window keeps beside it
// are not saved, and the author is told which.
void frmPackager::SayWhatTheDefinitionDoesNotName()
{
    std::vector<std::string> files;
    for (const PackageEntry& entry : entries_) {
        if (!entry.OnlyInPackage() && !DefinitionCanHold(entry.Path))
            files.push_back(entry.Path);
    }
    const std::string& package = packagePathOutsideDefinition_;
    if (files.empty() && package.empty())
        return;
    std::string text = "The package definition was saved to " + definitionPath_ +
                       " without the paths it cannot hold: it holds only Western European (Windows-1252) characters.";
    if (!package.empty())
        text += "\n\nIt names no package file, since the package was last built as " + package + ".";
    if (!files.empty()) {
        text += "\n\nIt lists these files by their names alone:\n";
        for (const std::string& file : files)
            text += "\n" + file;
    }
    Say(text, MessageButtons::OK, MessageIcon::Exclamation);
}

bool frmPackager::SaveDefinitionAs()
{
    const auto result = platform::ShowFileDialog(SaveDefinitionAsRequest());
    if (!result.accepted || result.paths.empty() || !OfferToExtractFilesOnlyInPackage())
        return false;
    const std::string chosen = ui_common::DocumentPath(result.Path());
    if (!definitionFile_.MaySaveAsTo(chosen, kProgramTitle))
        return false;
    definitionPath_ = chosen;
    // Refresh from the definition so that the caption names the new file.
    UpdatePackageDefinition();
    DisplayPackageDefinition();
    return WriteDefinition();
}

} // namespace packager
