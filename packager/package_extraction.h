#pragma once

#include "core/package/build_progress.h"
#include "core/package/package.h"
#include "core/package/package_definition.h"
#include "core/package/package_on_disk.h"
#include "core/package/zlib_api.h"
#include "package_entry.h"

#include <cstddef>
#include <string>
#include <vector>

class QWidget;

namespace packager {

// One chosen file of the Extract command.
struct Extraction {
    int entry = 0;      // the definition entry chosen
    int file = 0;       // the package file it stands for
    std::string target; // where it is written
    // The entry's bytes lie only in the opened package: it names the written
    // file from then on, so that a later build finds it.
    bool entryTakesTarget = false;
};

// The chosen entries that stand for a file of the package, in the order
// given, each written under its name's last part into folder (which ends in
// "/"), as the installer writes it. Empty, after a box that says why, when
// a name that is not plain after that stops the whole command before a file
// is written.
std::vector<Extraction> PlanExtraction(const PackageEntries& definitionEntries, const package::Package& package,
                                       const std::vector<int>& entries, const std::string& folder);

// Each planned file in turn: the question before replacing a file, then the
// file in its place, its data from packageFile when there is one (read
// through zlib), else from the package in memory. Stops at a Cancel of the
// question or, after its box, at the first failure. A Cancel of progress,
// which counts the files put in place and the bytes written towards the
// totals it was begun with, stops the writing: the files written whole by
// then take their places where no file is in the way, and those being written
// are dropped. May run on a thread of its own: its boxes show on the windows'
// thread. The indices in plan of the files put in place.
std::vector<std::size_t> WriteExtractions(const package::Package& package, const package::PackageOnDisk* packageFile,
                                          const package::ZlibApi* zlib, const std::vector<Extraction>& plan,
                                          package::BuildProgress& progress);

// The same on a thread of its own under a progress window of parent, whose
// Cancel keeps the files put in place and says how many they are.
std::vector<std::size_t> ExtractUnderProgress(QWidget* parent, const package::Package& package,
                                              const package::PackageOnDisk* packageFile, const package::ZlibApi* zlib,
                                              const std::vector<Extraction>& plan);

} // namespace packager
