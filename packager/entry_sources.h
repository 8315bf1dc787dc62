#pragma once

#include "core/package/package_definition.h"

#include <cstddef>
#include <string>
#include <vector>

namespace packager {

// What the window knows of the files its definition lists beyond what the
// definition holds: for each entry, the package file it stands for, whether
// its data lie only in the package that was opened (its name is no path to a
// file), and the path of its file where the definition's Windows-1252 cannot
// name it; the same path for the package last built. Paths here are UTF-8.
// Each call that changes the definition's entries has its counterpart here.
class EntrySources {
public:
    // Entries that name their own files: a new definition, or one read from a file.
    void Reset(std::size_t entries);
    // Entry i is file i of the package just opened, whose data lie there only.
    void TakeOpenedPackage(std::size_t files);
    // Entry i is file i of the package just built, for the first files entries.
    void TakeBuiltPackage(std::size_t files);
    void Add();
    void Remove(std::size_t entry);

    // The package file each entry stands for, or -1.
    std::vector<int> PackageFileOfEachEntry() const;

    // The entry's file was written at target: the entry names it from then
    // on, in the definition where it can hold the path, else here.
    void Extracted(PackageDefinition& definition, std::size_t entry, const std::string& target);

    // The path entry is built from, and the text the list shows for it.
    std::string SourcePath(const PackageDefinition& definition, std::size_t entry) const;
    // The entries whose data lie only in the opened package, as the list shows them.
    std::vector<std::string> HeldOnlyInPackage(const PackageDefinition& definition) const;
    // The paths the definition lists by their names alone.
    std::vector<std::string> PathsOutsideDefinition() const;

    // The path a build chose: kept in the definition as PackageFilename when
    // it can hold it, else here, and the definition then names no package.
    // A path other than the last one marks the definition changed.
    void TakePackagePath(PackageDefinition& definition, const std::string& path);
    // The last package's path: here, else the definition's.
    std::string PackagePath(const PackageDefinition& definition) const;
    const std::string& PackagePathOutsideDefinition() const { return packagePath_; }

private:
    struct Entry {
        int packageFile = -1;
        bool onlyInPackage = false;
        std::string pathOutsideDefinition;
    };

    std::vector<Entry> entries_;
    std::string packagePath_;
};

} // namespace packager
