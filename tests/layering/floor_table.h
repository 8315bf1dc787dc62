#pragma once

// The floors of the source tree, as the table in CONTRIBUTING.md gives them:
// each folder, its floor, whether it is plain C++, and the folders it may
// include from and link.
#include <optional>
#include <string>
#include <vector>

namespace layering {

struct FloorRow {
    std::string folder;               // "core/media", without the closing "/"
    int floor = 0;
    bool usesEverything = false;      // "everything"
    bool usesPlatform = true;         // false for "nothing at all"
    std::vector<std::string> uses;    // "core" stands for every folder under core/
    bool plain = false;               // plain C++, without Qt: "yes", or "but ..."
    std::vector<std::string> notPlain; // the folders "but qt/, wine_link/" leaves out, as "platform/qt"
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

// "core/media/ (floor 3)", as the messages name a row.
std::string Floor(const FloorRow& row);

// Why a file or target of one row may not include or link one of another, and
// the way out, or nothing when it may.
std::optional<std::string> WhyRefused(const FloorRow& from, const FloorRow& to);

// Whether a file, relative to the tree's root, lies in a plain C++ part of the
// table: a row that says "yes", or one that says "but ..." outside the folders
// it names.
bool IsPlainFile(const FloorTable& table, const std::string& relativePath);

// "core/media/", or "utility/ outside utility/qt/" for a row with parts that use Qt.
std::string PlainPart(const FloorRow& row);

// Where the Qt code of a row's folders goes: its part that may use Qt, or a
// folder of another row.
std::string PlaceForQt(const FloorRow& row);

} // namespace layering
