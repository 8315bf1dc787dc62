/*
 * Builds the entries of the builder's file list from a definition or from an opened package, and
 * turns entries back into definition lines. Definition lines are Windows-1252 bytes, while entries
 * hold UTF-8 paths. A relative line is resolved against the definition's folder, and its written
 * form is kept in Written. When saving, DefinitionText reuses that written form while it still
 * resolves to the same path; otherwise it writes the full path if Windows-1252 can hold it, else
 * the packaged name. EntriesOnceSaved puts a list through save and re-read so the caller holds
 * what a reload would give.
 */
#include "package_entry.h"

#include "core/package/packaged_name.h"
#include "platform/cp1252.h"
#include "platform/qt/text_codec.h"

#include <filesystem>

namespace packager {

namespace {

std::filesystem::path FolderOf(const std::string& definitionPath)
{
    return std::filesystem::path(definitionPath).parent_path();
}

std::string Beside(const std::string& definitionPath, const std::string& relative)
{
    // lexically_normal folds "." and ".." without touching the disk, so "defs/a.pkd" with
    // "../x.cob" gives "x.cob"; DefinitionText compares paths in this same form.
    return (FolderOf(definitionPath) / relative).lexically_normal().string();
}

} // namespace

bool DefinitionCanHold(const std::string& path)
{
    // A path fits when FirstCharacterOutsideCp1252 finds no character of it outside Windows-1252.
    return !platform::FirstCharacterOutsideCp1252(platform::FromUtf8(path));
}

PackageEntry FileEntry(const std::string& path)
{
    // PackageFile -1 and an empty Written mark a file read from disk with no package file behind
    // it; the name is the packaged name turned into Windows-1252 bytes.
    return {platform::Utf8ToCp1252(package::PackagedName(path)), path, -1, {}};
}

PackageEntries EntriesOfDefinition(const package::PackageDefinition& definition, const std::string& definitionPath)
{
    PackageEntries entries;
    for (const std::string& line : definition.Files) {
        const std::string path = platform::Cp1252ToUtf8(line);
        // An absolute line is taken as it stands and keeps Written empty; any other line, an empty
        // one included, is resolved against the definition's folder.
        if (!path.empty() && std::filesystem::path(path).is_absolute()) {
            entries.push_back(FileEntry(path));
            continue;
        }
        PackageEntry entry = FileEntry(Beside(definitionPath, path));
        // Keeping the line as written lets the next save write it relative again.
        entry.Written = path;
        entries.push_back(std::move(entry));
    }
    return entries;
}

PackageEntries EntriesOfPackage(const package::Package& package)
{
    PackageEntries entries;
    for (std::size_t i = 0; i < package.Files.size(); ++i)
        entries.push_back({package.Files[i].Name, {}, static_cast<int>(i), {}});
    return entries;
}

std::string ShownText(const PackageEntry& entry)
{
    // Name holds Windows-1252 bytes and must be converted for display; Path is already UTF-8.
    return entry.OnlyInPackage() ? platform::Cp1252ToUtf8(entry.Name) : entry.Path;
}

std::string DefinitionText(const PackageEntry& entry, const std::string& definitionPath)
{
    if (entry.OnlyInPackage())
        return entry.Name;
    // The written form is reused only while it still points at the same file: after a save into
    // another folder, "x.cob" would name a different file, so the full path is written instead.
    if (!entry.Written.empty() && Beside(definitionPath, entry.Written) == entry.Path)
        return platform::Utf8ToCp1252(entry.Written);
    // Where Utf8ToCp1252 would put '?' in the path, the name, already Windows-1252, is written
    // instead.
    return DefinitionCanHold(entry.Path) ? platform::Utf8ToCp1252(entry.Path) : entry.Name;
}

package::PackageDefinition DefinitionToSave(const package::PackageDefinition& settings, const PackageEntries& entries,
                                   const std::string& definitionPath)
{
    package::PackageDefinition definition = settings;
    // Every setting is copied; only the file lines are rebuilt, one per entry, in list order.
    definition.Files.clear();
    for (const PackageEntry& entry : entries)
        definition.Files.push_back(DefinitionText(entry, definitionPath));
    return definition;
}

PackageEntries EntriesOnceSaved(const package::PackageDefinition& settings, const PackageEntries& entries,
                                const std::string& definitionPath)
{
    const package::PackageDefinition saved = DefinitionToSave(settings, entries, definitionPath);
    // A line break would make lines of its own; such a definition is not written at all.
    if (!package::PackageDefinitionProblem(saved).empty())
        return EntriesOfDefinition(saved, definitionPath);
    // Writing the text and parsing it again gives each entry as a reload of the saved file would.
    return EntriesOfDefinition(package::ParsePackageDefinition(package::PackageDefinitionText(saved)), definitionPath);
}

} // namespace packager
