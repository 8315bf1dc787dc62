#pragma once

// The floors of the source tree, as the table in CONTRIBUTING.md gives them:
// each folder, its floor, and the folders it may include from.
#include <string>
#include <vector>

namespace layering {

struct FloorRow {
    std::string folder;               // "core/media", without the closing "/"
    int floor = 0;
    bool usesEverything = false;      // "everything"
    bool usesPlatform = true;         // false for "nothing at all"
    std::vector<std::string> uses;    // "core" stands for every folder under core/
};

struct FloorTable {
    std::vector<FloorRow> rows;
    std::vector<std::string> errors;  // lines of the table that could not be read
};

// Reads the table that follows the heading line "floor folder ..." in a
// Markdown text, up to the first blank line.
FloorTable ReadFloorTable(const std::string& markdown);

// The row of the deepest table folder that holds a path relative to the tree's
// root ("core/package/x.h" is in core/package, not core), or nullptr.
const FloorRow* RowOf(const FloorTable& table, const std::string& relativePath);

// Whether a row names the folder among those it uses ("core/" names core/media).
bool RowNames(const FloorRow& row, const std::string& folder);

} // namespace layering
