#pragma once

// The build's targets as the configure step writes them (target_graph.txt in
// the build tree): the folder that makes each, what it links and what it
// compiles, held against the floor table.
#include "floor_table.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace layering {

struct BuildTarget {
    std::string folder;                 // relative to the source tree's root: "core/media"
    // as the target names them; each name inside a generator expression
    // ("$<BUILD_INTERFACE:x>") stands as a library of its own
    std::vector<std::string> libraries;
    std::vector<std::string> sources;   // absolute paths
};

struct TargetGraph {
    std::map<std::string, BuildTarget> targets;
    std::vector<std::string> listFiles; // the CMake files the configure step read, absolute paths
    std::vector<std::string> errors;    // lines that could not be read
};

// Reads the lines "target <name> <folder>", "link <name> <library>",
// "source <name> <file>" and "listfile <file>", tab-separated; folders become
// relative to root.
TargetGraph ReadTargetGraph(const std::string& text, const std::filesystem::path& root);

// Why the graph in graphFile is not one of the tree as it stands: a CMake
// file it was made from changed after it (or is gone), so it holds an earlier
// configure's targets; nothing when it is current.
std::optional<std::string> WhyStale(const std::filesystem::path& graphFile, const TargetGraph& graph,
                                    const std::filesystem::path& root);

// Each breach is one line: "<folder>/CMakeLists.txt: <target> links <library>:
// <why>; <the way out>", or "... compiles <file>: ...". The tree's own targets
// are held against the floors; of the system's libraries only Qt's count, in a
// target of a plain C++ part, as does a library of the tree that brings Qt in.
std::vector<std::string> LinkBreaches(const TargetGraph& graph, const FloorTable& table,
                                      const std::filesystem::path& root);

} // namespace layering
