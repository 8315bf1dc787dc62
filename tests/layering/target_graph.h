#pragma once

// The build's targets as the configure step writes them (target_graph.txt in
// the build tree): the folder that makes each, what it links and what it
// compiles, held against the floor table.
#include "floor_table.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layering {

struct BuildTarget {
    std::string folder;                 // relative to the source tree's root: "core/media"
    std::vector<std::string> libraries; // as the target names them
    std::vector<std::string> sources;   // absolute paths
};

struct TargetGraph {
    std::map<std::string, BuildTarget> targets;
    std::vector<std::string> errors;    // lines that could not be read
};

// Reads the lines "target <name> <folder>", "link <name> <library>" and
// "source <name> <file>", tab-separated; folders become relative to root.
TargetGraph ReadTargetGraph(const std::string& text, const std::filesystem::path& root);

// Each breach is one line: "<folder>/CMakeLists.txt: <target> links <library>:
// <why>; <the way out>", or "... compiles <file>: ...". Only the tree's own
// targets count as libraries; the system's (Qt6::Widgets, dl) are left alone.
std::vector<std::string> LinkBreaches(const TargetGraph& graph, const FloorTable& table,
                                      const std::filesystem::path& root);

} // namespace layering
