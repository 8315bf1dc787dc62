/*
 * Walks a source tree, reads each file's include directives from the numbered lines
 * PreprocessorLines gives, and resolves each one to a file of the tree as the build's include path
 * would. FloorBreaches weighs every resolved include against the floor table through RowOf and
 * WhyRefused. QtBreaches reads only files in plain parts; it flags Qt headers, and tree headers
 * from parts that are not plain. Each breach is one text line naming the file, the line and the
 * include. Breaches come in the sorted order of SourceFiles.
 */
#include "include_breaches.h"

#include "preprocessor_lines.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {
namespace {

// One directive as found. Written rebuilds its spelling for messages, so a macro include shows
// bare, as HIGHER.
struct Include {
    int line = 0;
    std::string name;   // as written between the quotes or brackets, or the macro's name
    bool angled = false;
    bool macro = false; // #include NAME: the header is a macro's value

    std::string Written() const
    {
        if (macro)
            return name;
        return angled ? "<" + name + ">" : "\"" + name + "\"";
    }
};

// The extension must match exactly, so .hxx, .inl or upper-case endings are not read.
bool IsSourceFile(const fs::path& path)
{
    static const std::vector<std::string> endings{".h", ".hpp", ".c", ".cc", ".cpp"};
    return std::find(endings.begin(), endings.end(), path.extension().string()) != endings.end();
}

// A folder CMake builds into holds generated files, not sources.
bool IsSkippedFolder(const fs::path& folder)
{
    // Hidden folders, and any folder that holds a CMakeCache.txt, are pruned along with everything
    // inside them.
    return folder.filename().string().starts_with(".") || fs::exists(folder / "CMakeCache.txt");
}

// Every source file under the root, relative to it, sorted.
std::vector<std::string> SourceFiles(const fs::path& root)
{
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && IsSkippedFolder(it->path())) {
            // disable_recursion_pending stops the iterator from descending into the skipped
            // folder. The folder itself is not a file, so it adds nothing.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSourceFile(it->path()))
            files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Sorting makes the order of the breach lists independent of directory iteration, and the
    // tests' expected lists rely on that order.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Include> IncludesOf(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // This is tried only when no quoted or angled name matched, so #include HIGHER is taken as a
    // macro include.
    static const std::regex throughMacro(R"(^\s*#\s*include\s+([A-Za-z_][A-Za-z0-9_]*))");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::ostringstream text;
    // A file that cannot be opened reads as empty and yields no includes.
    text << in.rdbuf();
    for (const PreprocessorLine& line : PreprocessorLines(text.str())) {
        std::smatch match;
        if (std::regex_search(line.text, match, directive))
            includes.push_back({line.number, match[2].str(), match[1].str() == "<"});
        else if (std::regex_search(line.text, match, throughMacro))
            includes.push_back({line.number, match[1].str(), false, true});
    }
    return includes;
}

std::optional<std::string> InsideTree(const fs::path& root, const fs::path& candidate)
{
    // Only existing regular files count; a folder or a missing name gives nullopt.
    if (!fs::is_regular_file(candidate))
        return std::nullopt;
    // lexically_normal folds "..", so packager/../utility/draw.h becomes utility/draw.h. A path
    // that still climbs out of the root starts with ".." and is rejected.
    const std::string relative = candidate.lexically_normal().lexically_relative(root).generic_string();
    if (relative.empty() || relative.starts_with(".."))
        return std::nullopt;
    return relative;
}

// The tree's file an include names, relative to the root: a quoted name beside
// the including file first, then from the root (the include path the build
// gives every target); an angled one only from the root.
std::optional<std::string> Resolve(const fs::path& root, const std::string& file, const Include& include)
{
    // "reader.h" included from core/bytes/reader.cpp resolves beside it to core/bytes/reader.h. An
    // angled name such as <vector>, found nowhere in the tree, is left to the caller.
    if (!include.angled)
        if (auto beside = InsideTree(root, (root / file).parent_path() / include.name))
            return beside;
    return InsideTree(root, root / include.name);
}

bool GeneratedBy(const fs::path& buildRoot, const FloorRow& folder, const Include& include)
{
    const fs::path built = buildRoot / folder.folder;
    // With no build root, or no build folder for the row, an unresolved include does not count as
    // generated.
    if (buildRoot.empty() || !fs::is_directory(built))
        return false;
    // Only the file name is compared, anywhere under the row's build folder, so the include's
    // folder part plays no role.
    const fs::path name = fs::path(include.name).filename();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built))
        if (entry.is_regular_file() && entry.path().filename() == name)
            return true;
    return false;
}

std::string Where(const std::string& file, const Include& include)
{
    return file + ":" + std::to_string(include.line) + " includes " + include.Written() + ": ";
}

// Qt's headers by either spelling: <QString>, <QtCore/QString> or
// <qstring.h>, the last as found in one of Qt's module folders.
bool IsQtHeader(const Include& include, const fs::path& qtHeaders)
{
    if (!include.angled)
        return false;
    // Any angled name starting with a capital Q counts, which covers both <QString> and
    // <QtCore/qlist.h>.
    if (include.name.starts_with("Q"))
        return true;
    // A lower-case q name ending in .h counts only if some Qt* module folder under qtHeaders holds
    // it. So <quadmath.h> is not taken for Qt, while <qstring.h> is caught.
    if (!include.name.starts_with("q") || !include.name.ends_with(".h") || qtHeaders.empty())
        return false;
    // The error_code overloads keep a missing or unreadable qtHeaders from throwing; the loop then
    // simply finds nothing.
    std::error_code error;
    for (const fs::directory_entry& module : fs::directory_iterator(qtHeaders, error))
        if (module.path().filename().string().starts_with("Qt") && fs::exists(module.path() / include.name, error))
            return true;
    return false;
}

} // namespace

std::vector<std::string> FloorBreaches(const fs::path& root, const FloorTable& table, const fs::path& buildRoot)
{
    std::vector<std::string> breaches;
    for (const std::string& file : SourceFiles(root)) {
        const FloorRow* from = RowOf(table, file);
        // Files outside the table are reported by FilesOutsideTheTable instead, and "everything"
        // rows may include anything.
        if (from == nullptr || from->usesEverything)
            continue;
        for (const Include& include : IncludesOf(root / file)) {
            if (include.macro) {
                breaches.push_back(Where(file, include) + "a header named through a macro escapes the floor table; "
                                                          "write its name out");
                continue;
            }
            const std::optional<std::string> target = Resolve(root, file, include);
            if (!target) {
                // An unresolved angled include is taken as a system or library header and passes.
                // An unresolved quoted one passes only if the row's build folder holds a file of
                // that name.
                if (!include.angled && !GeneratedBy(buildRoot, *from, include))
                    breaches.push_back(Where(file, include) + "no such file in the source tree; name it by its path "
                                                              "from the root, or beside the file that includes it");
                continue;
            }
            const FloorRow* to = RowOf(table, *target);
            // A resolved file that lies in no row is reported on its own, in place of a floor
            // check.
            if (to == nullptr)
                breaches.push_back(Where(file, include) + *target + " lies in no folder of the floor table; give "
                                                                    "its folder a row");
            else if (auto why = WhyRefused(*from, *to))
                breaches.push_back(Where(file, include) + *why);
        }
    }
    return breaches;
}

std::vector<std::string> QtBreaches(const fs::path& root, const FloorTable& table, const fs::path& qtHeaders)
{
    std::vector<std::string> breaches;
    for (const std::string& file : SourceFiles(root)) {
        if (!IsPlainFile(table, file))
            continue;
        // IsPlainFile is true only for a file that has a row, so RowOf is not null here.
        const FloorRow& row = *RowOf(table, file);
        for (const Include& include : IncludesOf(root / file)) {
            if (IsQtHeader(include, qtHeaders)) {
                breaches.push_back(Where(file, include) + PlainPart(row) + " is plain C++, without Qt; keep Qt in "
                                   + PlaceForQt(row));
                continue;
            }
            // Macro includes are not resolved here; FloorBreaches is the check that reports them.
            const std::optional<std::string> target = include.macro ? std::nullopt : Resolve(root, file, include);
            // A tree header in a part that is not plain may bring Qt in. Headers in no row, and
            // unresolved ones, give no breach here.
            if (target && RowOf(table, *target) != nullptr && !IsPlainFile(table, *target))
                breaches.push_back(Where(file, include) + *target + " may bring in Qt, and " + PlainPart(row)
                                   + " is plain C++; keep what includes it in " + PlaceForQt(row));
        }
    }
    return breaches;
}

std::vector<std::string> FilesOutsideTheTable(const fs::path& root, const FloorTable& table)
{
    std::vector<std::string> outside;
    // This uses the same source walk as the checks, so every file listed here is one they skip.
    for (const std::string& file : SourceFiles(root))
        if (RowOf(table, file) == nullptr)
            outside.push_back(file);
    return outside;
}

} // namespace layering
