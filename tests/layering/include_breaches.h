#pragma once

// Reads the includes of every C and C++ source file of a tree and names those
// that break the floor table or bring Qt into a part that must stay plain C++.
#include "floor_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// Each breach is one line: "<file>:<line> includes <include>: <why>; <the way
// out>". A header named through a macro is refused, as its floor cannot be
// read. A file that a folder's build generates is looked for in that folder's part of the
// build tree, when one is given.
std::vector<std::string> FloorBreaches(const std::filesystem::path& root, const FloorTable& table,
                                       const std::filesystem::path& buildRoot = {});
// The includes of Qt, or of the tree's headers that may bring it in, in the
// parts the table's "plain C++" column keeps plain. Qt's headers are told by
// name (<QString>) and, spelt <qstring.h>, by the module folders of qtHeaders,
// the folder that holds QtCore/ and the others.
std::vector<std::string> QtBreaches(const std::filesystem::path& root, const FloorTable& table,
                                    const std::filesystem::path& qtHeaders = {});

// Source files that lie in no folder of the table, so that no floor rule reaches them.
std::vector<std::string> FilesOutsideTheTable(const std::filesystem::path& root, const FloorTable& table);

} // namespace layering
