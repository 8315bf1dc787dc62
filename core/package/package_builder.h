#pragma once

#include "package.h"
#include "package_definition.h"
#include "package_stream_writer.h"
#include "packaged_name.h"

#include <string>
#include <string_view>
#include <vector>

namespace package {

// Fills the package from the definition by reading every source file whole
// (paths are Windows-1252 like the definition; relative ones are looked up in
// the current folder). Shows its own boxes: a source that cannot be opened or
// does not fit the package stops the build with false, and the package keeps
// what it held; an empty source is warned about and packaged empty. Bits 2 to
// 7 of the package's flags are kept.
bool BuildPackageFromDefinition(const PackageDefinition& definition, Package& package);

// The checks of a build without reading any data: the same boxes, in the same
// order, as BuildPackageFromDefinition shows for the definition. On success
// sources names every file to package, ready for StreamPackage.
// Two sources whose packaged names differ only in the case of their letters
// are refused, naming both.
bool CheckPackageSources(const PackageDefinition& definition, std::vector<PackageSource>& sources);
// The same for the files at sourcePaths (UTF-8), in their order, in place of
// the definition's Files: where the window knows where each file is.
bool CheckPackageSources(const PackageDefinition& definition, const std::vector<std::string>& sourcePaths,
                         std::vector<PackageSource>& sources);

// Whether the package file output is one of the sources, as the file system
// tells (through links and other names of a file): such a build is refused,
// naming that source, before anything is written.
bool RefuseOutputAmongSources(const std::string& output, const std::vector<PackageSource>& sources);

// The box for a source that could not be read while the package was written.
void ShowUnreadableSource(const PackageSource& source);

// The header a build gives: magic, flags and title from the definition, with
// bits 2 to 7 of keptFlags kept.
Package PackageHeader(const PackageDefinition& definition, std::uint8_t keptFlags);

} // namespace package
