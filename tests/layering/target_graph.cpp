#include "target_graph.h"

#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {
namespace {

std::string RelativeTo(const fs::path& root, const std::string& path)
{
    return fs::path(path).lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

bool InsideTree(const std::string& relative)
{
    return !relative.empty() && !relative.starts_with("..");
}

// A private library of a static one reads "$<LINK_ONLY:name>" among what its
// users link; it is the same library.
std::string LinkedName(const std::string& library)
{
    static const std::regex linkOnly(R"(^\$<LINK_ONLY:([^$<>]+)>$)");
    std::smatch match;
    return std::regex_match(library, match, linkOnly) ? match[1].str() : library;
}

std::string Where(const BuildTarget& target, const std::string& name)
{
    return (target.folder.empty() ? "" : target.folder + "/") + "CMakeLists.txt: " + name;
}

} // namespace

TargetGraph ReadTargetGraph(const std::string& text, const fs::path& root)
{
    TargetGraph graph;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, name, value;
        if (!std::getline(fields, kind, '\t') || !std::getline(fields, name, '\t') || !std::getline(fields, value)) {
            if (!line.empty())
                graph.errors.push_back(line);
            continue;
        }
        if (kind == "target") {
            const std::string folder = RelativeTo(root, value);
            graph.targets[name].folder = folder == "." ? "" : folder;
        } else if (kind == "link") {
            graph.targets[name].libraries.push_back(LinkedName(value));
        } else if (kind == "source") {
            graph.targets[name].sources.push_back(value);
        } else {
            graph.errors.push_back(line);
        }
    }
    return graph;
}

std::vector<std::string> LinkBreaches(const TargetGraph& graph, const FloorTable& table, const fs::path& root)
{
    std::vector<std::string> breaches;
    for (const auto& [name, target] : graph.targets) {
        const FloorRow* from = RowOf(table, target.folder + "/CMakeLists.txt");
        if (from == nullptr)
            continue;
        for (const std::string& library : target.libraries) {
            const auto linked = graph.targets.find(library);
            if (linked == graph.targets.end())
                continue;
            const FloorRow* to = RowOf(table, linked->second.folder + "/CMakeLists.txt");
            if (to == nullptr)
                breaches.push_back(Where(target, name) + " links " + library + ", made in "
                                   + linked->second.folder + "/, which lies in no folder of the floor table; give "
                                     "its folder a row");
            else if (auto why = WhyRefused(*from, *to))
                breaches.push_back(Where(target, name) + " links " + library + ": " + *why);
        }
        for (const std::string& source : target.sources) {
            const std::string file = RelativeTo(root, source);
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
