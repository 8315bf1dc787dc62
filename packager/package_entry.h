#pragma once

#include "core/package/package.h"
#include "core/package/package_definition.h"

#include <string>
#include <vector>

namespace packager {

// One file of the window's definition: the name it is packaged under and
// where its bytes are. The list, Save, Build and Extract all take the entry
// from here. Paths are UTF-8; the name keeps the package's Windows-1252 bytes.
struct PackageEntry {
    std::string Name;
    // The file a build reads; empty while the bytes lie only in the package that was opened.
    std::string Path;
    // The file of the window's package, opened or built, that holds the same bytes, or -1.
    int PackageFile = -1;
    // The path as the definition it was read from wrote it, relative to that
    // definition's folder; empty for an absolute one.
    std::string Written;

    bool OnlyInPackage() const { return Path.empty(); }
};

using PackageEntries = std::vector<PackageEntry>;

// The entry of a file on disk.
PackageEntry FileEntry(const std::string& path);

// The entries of a definition read from definitionPath. A path relative to
// its folder names the file there, wherever the current folder is.
PackageEntries EntriesOfDefinition(const package::PackageDefinition& definition, const std::string& definitionPath);

// The entries of an opened package: each file lies only in it.
PackageEntries EntriesOfPackage(const package::Package& package);

// What the list shows for the entry: its path, or its name alone.
std::string ShownText(const PackageEntry& entry);

// The line the definition saved at definitionPath holds for the entry: a path
// read relative to that folder as it was written, else the path where
// Windows-1252 can hold it, else the name alone.
std::string DefinitionText(const PackageEntry& entry, const std::string& definitionPath);

// The definition as it is saved at definitionPath: settings and the entries' lines.
package::PackageDefinition DefinitionToSave(const package::PackageDefinition& settings, const PackageEntries& entries,
                                   const std::string& definitionPath);

// The entries that the definition saved at definitionPath gives when it is
// read again, one for each of entries: what its reader makes of their lines.
PackageEntries EntriesOnceSaved(const package::PackageDefinition& settings, const PackageEntries& entries,
                                const std::string& definitionPath);

// Whether the definition's Windows-1252 can hold the path.
bool DefinitionCanHold(const std::string& path);

} // namespace packager
