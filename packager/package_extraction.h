#pragma once

#include "core/package/package.h"
#include "core/package/package_definition.h"
#include "core/package/written_package.h"
#include "core/package/zlib_api.h"

#include <cstddef>
#include <string>
#include <vector>

namespace packager {

// One chosen file of the Extract command.
struct Extraction {
    int entry = 0;      // the definition entry chosen
    int file = 0;       // the package file it stands for
    std::string target; // where it is written
    // The entry holds the package file's own name, as opening the package put
    // it there, and names the written file from then on, so that a later build
    // finds it.
    bool entryTakesTarget = false;
};

// The chosen entries that stand for a file of the package, in the order
// given, each written under its name's last part into folder (which ends in
// "/"), as the installer writes it. Empty, after a box that says why, when
// anything stops the whole command before a file is written: a name that is
// not plain after that, or a target the definition would have to name and
// cannot hold.
std::vector<Extraction> PlanExtraction(const PackageDefinition& definition, const Package& package,
                                       const std::vector<int>& fileOfEntry, const std::vector<int>& entries,
                                       const std::string& folder);

// Each planned file in turn: the question before replacing a file, then the
// file in its place, its data from packageFile when there is one (read
// through zlib), else from the package in memory. Stops at a Cancel or, after
// its box, at the first failure. The indices in plan of the files put in place.
std::vector<std::size_t> WriteExtractions(const Package& package, const WrittenPackage* packageFile,
                                          const ZlibApi* zlib, const std::vector<Extraction>& plan);

} // namespace packager
