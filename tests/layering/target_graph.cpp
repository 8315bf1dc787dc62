/*
 * Reads a tab-separated target graph written at configure time and checks each target's links and
 * compiled sources against the floor table. ReadTargetGraph parses it into targets, their links
 * and sources, the CMake files it was made from and unreadable lines; WhyStale compares file times
 * to tell whether the graph predates those files. LinkBreaches first computes which targets may
 * use Qt, then reports links to refused rows, Qt reached from plain C++, linked targets in no row,
 * and sources in refused rows. Paths are compared relative to the tree root with forward slashes.
 */
#include "target_graph.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {
namespace {

std::string RelativeTo(const fs::path& root, const std::string& path)
{
    // Purely lexical, so the filesystem is not touched; a path outside root comes back starting
    // with "..".
    return fs::path(path).lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

bool InsideTree(const std::string& relative)
{
    return !relative.empty() && !relative.starts_with("..");
}

// What one link names: the library itself, or, where a generator expression
// wraps it ("$<LINK_ONLY:$<BUILD_INTERFACE:x>>", "$<$<CONFIG:Debug>:x>"), every
// name inside; of those, only the tree's targets and Qt's libraries count.
std::vector<std::string> LinkedNames(const std::string& library)
{
    // A plain name is its own only result.
    if (library.find("$<") == std::string::npos)
        return {library};
    // "$<$<CONFIG:Debug>:x>" yields CONFIG, Debug and x; the keyword tokens are later ignored as
    // neither tree targets nor Qt.
    static const std::regex name(R"([A-Za-z0-9_.+-]+(?:::[A-Za-z0-9_.+-]+)*)");
    std::vector<std::string> names;
    for (std::sregex_iterator it(library.begin(), library.end(), name), end; it != end; ++it)
        names.push_back(it->str());
    return names;
}

// Qt's libraries by their CMake names (Qt6::Core), files or flags (libQt6Core.so, -lQt6Core).
bool IsQtLibrary(const std::string& library)
{
    // Matches "Qt6::Core" by its namespace, "/usr/lib/libQt6Core.so" by its file name and
    // "-lQt6Core" as a linker flag.
    static const std::regex qt(R"(^Qt[0-9]*::|(^|/)libQt[0-9]|^-lQt[0-9])");
    return std::regex_search(library, qt);
}

const FloorRow* RowOfTarget(const FloorTable& table, const BuildTarget& target)
{
    return RowOf(table, target.folder + "/CMakeLists.txt");
}

// The targets that may use Qt: those made in a part that is not plain C++,
// those that compile a file of their row's part that is not (platform/qt's,
// made in platform/), and those that link one of their own row (the library
// of those objects).
std::set<std::string> QtTargets(const TargetGraph& graph, const FloorTable& table, const fs::path& root)
{
    std::set<std::string> qt;
    for (const auto& [name, target] : graph.targets) {
        const FloorRow* row = RowOfTarget(table, target);
        // A source counts only when it lies inside the tree, in the very row the target belongs
        // to, and IsPlainFile calls its file not plain.
        const bool compilesQtCode = std::any_of(target.sources.begin(), target.sources.end(), [&](const auto& source) {
            const std::string file = RelativeTo(root, source);
            return InsideTree(file) && row != nullptr && RowOf(table, file) == row && !IsPlainFile(table, file);
        });
        if (compilesQtCode || !IsPlainFile(table, target.folder + "/CMakeLists.txt"))
            qt.insert(name);
    }
    // Repeats until a pass adds nothing, so when A links B and B links a Qt target C, all in one
    // row, B and then A are marked.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, target] : graph.targets) {
            const bool linksQtOfItsRow = std::any_of(target.libraries.begin(), target.libraries.end(), [&](auto& lib) {
                const auto linked = graph.targets.find(lib);
                // qt holds only names from graph.targets, so once contains succeeds the lookup has
                // found a real entry.
                return qt.contains(lib) && RowOfTarget(table, linked->second) == RowOfTarget(table, target);
            });
            if (!qt.contains(name) && linksQtOfItsRow)
                grew = qt.insert(name).second;
        }
    }
    return qt;
}

std::string Where(const BuildTarget& target, const std::string& name)
{
    // A target made at the root has an empty folder and reads as "CMakeLists.txt: name".
    return (target.folder.empty() ? "" : target.folder + "/") + "CMakeLists.txt: " + name;
}

} // namespace

TargetGraph ReadTargetGraph(const std::string& text, const fs::path& root)
{
    TargetGraph graph;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        // Splits off at most two fields at tabs; the rest of the line, tabs included, becomes the
        // third, so "link\tapp\t$<A\tB>" gives three fields.
        for (std::string field; fields.size() < 2 && std::getline(split, field, '\t');)
            fields.push_back(field);
        if (std::string rest; std::getline(split, rest))
            fields.push_back(rest);
        const std::string& kind = fields.front();
        // A listfile line needs exactly two fields, every other kind exactly three; anything else
        // is kept in errors.
        if (kind == "listfile" && fields.size() == 2) {
            graph.listFiles.push_back(fields[1]);
        } else if (fields.size() != 3) {
            graph.errors.push_back(line);
        } else if (kind == "target") {
            const std::string folder = RelativeTo(root, fields[2]);
            // RelativeTo gives "." for the root folder itself, stored as "".
            graph.targets[fields[1]].folder = folder == "." ? "" : folder;
        } else if (kind == "link") {
            // A static library's private link stands twice: as linked, and as "$<LINK_ONLY:...>" for its users.
            std::vector<std::string>& libraries = graph.targets[fields[1]].libraries;
            for (std::string& library : LinkedNames(fields[2]))
                if (std::find(libraries.begin(), libraries.end(), library) == libraries.end())
                    libraries.push_back(std::move(library));
        } else if (kind == "source") {
            // Sources are stored as written and made relative to root only when checked.
            graph.targets[fields[1]].sources.push_back(fields[2]);
        } else {
            graph.errors.push_back(line);
        }
    }
    return graph;
}

std::optional<std::string> WhyStale(const fs::path& graphFile, const TargetGraph& graph, const fs::path& root)
{
    const std::string again = "; build again (cmake --build " + graphFile.parent_path().string() +
                              "), which configures anew and writes it, then run the test";
    std::error_code error;
    // The error_code overload reports a missing file instead of throwing.
    const auto written = fs::last_write_time(graphFile, error);
    if (error)
        return graphFile.string() + " is missing: only the configure step writes it" + again;
    if (graph.listFiles.empty())
        return graphFile.string() + " names none of the CMake files it was made from: an older configure wrote it" +
               again;
    for (const std::string& file : graph.listFiles) {
        const auto changed = fs::last_write_time(file, error);
        const std::string name = RelativeTo(root, file);
        if (error)
            return graphFile.string() + " was made from " + name + ", which is gone" + again;
        // Only a strictly later CMake file makes the graph stale.
        if (changed > written)
            return graphFile.string() + " is older than " + name + ": it holds the targets of an earlier configure" +
                   again;
    }
    return std::nullopt;
}

std::vector<std::string> LinkBreaches(const TargetGraph& graph, const FloorTable& table, const fs::path& root)
{
    std::vector<std::string> breaches;
    const std::set<std::string> qt = QtTargets(graph, table, root);
    for (const auto& [name, target] : graph.targets) {
        const FloorRow* from = RowOfTarget(table, target);
        // A target whose own folder has no row is skipped, links and sources alike.
        if (from == nullptr)
            continue;
        const bool plain = !qt.contains(name);
        for (const std::string& library : target.libraries) {
            const auto linked = graph.targets.find(library);
            // Outside libraries are checked only for Qt reached from a plain target; all others
            // pass.
            if (linked == graph.targets.end()) {
                if (plain && IsQtLibrary(library))
                    breaches.push_back(Where(target, name) + " links " + library + ": " + PlainPart(*from) +
                                       " is plain C++, without Qt; keep Qt in " + PlaceForQt(*from));
                continue;
            }
            const FloorRow* to = RowOfTarget(table, linked->second);
            if (to == nullptr)
                breaches.push_back(Where(target, name) + " links " + library + ", made in "
                                   + linked->second.folder + "/, which lies in no folder of the floor table; give "
                                     "its folder a row");
            else if (auto why = WhyRefused(*from, *to))
                breaches.push_back(Where(target, name) + " links " + library + ": " + *why);
            else if (plain && qt.contains(library))
                breaches.push_back(Where(target, name) + " links " + library + ": " + library +
                                   " may bring in Qt, and " + PlainPart(*from) + " is plain C++; keep what links it in "
                                   + PlaceForQt(*from));
        }
        for (const std::string& source : target.sources) {
            const std::string file = RelativeTo(root, source);
            // Sources outside the tree or in no row are not checked.
            const FloorRow* to = InsideTree(file) ? RowOf(table, file) : nullptr;
            if (to == nullptr)
                continue;
            if (auto why = WhyRefused(*from, *to))
                breaches.push_back(Where(target, name) + " compiles " + file + ": " + *why);
        }
    }
    return breaches;
}

} // namespace layering
