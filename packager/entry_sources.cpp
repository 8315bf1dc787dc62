/*
 * Keeps one Entry per file the definition lists, at the same index as definition.Files, so Reset,
 * TakeOpenedPackage, Add and Remove must follow each change to that list or the indexes drift
 * apart. A path that Windows-1252 cannot spell is kept in an Entry or in packagePath_. SourcePath
 * and PackagePath use such a kept path first and otherwise convert the definition's text to UTF-8.
 */
#include "entry_sources.h"

#include "platform/cp1252.h"
#include "platform/qt/text_codec.h"

namespace packager {

namespace {

bool DefinitionCanHold(const std::string& path)
{
    // True when the UTF-8 path, once decoded, has no character outside Windows-1252.
    return !platform::FirstCharacterOutsideCp1252(platform::FromUtf8(path));
}

} // namespace

void EntrySources::Reset(std::size_t entries)
{
    entries_.assign(entries, Entry{});
    // A fresh definition also drops any package path held outside it.
    packagePath_.clear();
}

void EntrySources::TakeOpenedPackage(std::size_t files)
{
    entries_.assign(files, Entry{});
    for (std::size_t i = 0; i < files; ++i)
        entries_[i] = {static_cast<int>(i), true, {}};
}

void EntrySources::TakeBuiltPackage(std::size_t files)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The vector keeps its size: with 5 entries and 3 files, the entries stand for files 0, 1,
        // 2, -1, -1.
        entries_[i].packageFile = i < files ? static_cast<int>(i) : -1;
        entries_[i].onlyInPackage = false;
    }
}

void EntrySources::Add()
{
    entries_.emplace_back();
}

void EntrySources::Remove(std::size_t entry)
{
    // entry must be below the entry count; nothing here checks it.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(entry));
}

std::vector<int> EntrySources::PackageFileOfEachEntry() const
{
    std::vector<int> files;
    for (const Entry& entry : entries_)
        files.push_back(entry.packageFile);
    return files;
}

void EntrySources::Extracted(PackageDefinition& definition, std::size_t entry, const std::string& target)
{
    Entry& extracted = entries_.at(entry);
    extracted.onlyInPackage = false;
    if (DefinitionCanHold(target)) {
        definition.Files.at(entry) = platform::Utf8ToCp1252(target);
        // Clearing this makes SourcePath read the definition again; in the else branch the
        // definition keeps its old name for the entry.
        extracted.pathOutsideDefinition.clear();
    } else {
        extracted.pathOutsideDefinition = target;
    }
}

std::string EntrySources::SourcePath(const PackageDefinition& definition, std::size_t entry) const
{
    const std::string& outside = entries_.at(entry).pathOutsideDefinition;
    return outside.empty() ? platform::Cp1252ToUtf8(definition.Files.at(entry)) : outside;
}

std::vector<std::string> EntrySources::HeldOnlyInPackage(const PackageDefinition& definition) const
{
    std::vector<std::string> held;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].onlyInPackage)
            held.push_back(SourcePath(definition, i));
    }
    return held;
}

std::vector<std::string> EntrySources::PathsOutsideDefinition() const
{
    std::vector<std::string> paths;
    for (const Entry& entry : entries_) {
        if (!entry.pathOutsideDefinition.empty())
            paths.push_back(entry.pathOutsideDefinition);
    }
    return paths;
}

void EntrySources::TakePackagePath(PackageDefinition& definition, const std::string& path)
{
    // Compared before either store changes, so the old path is the one tested.
    if (path != PackagePath(definition))
        definition.Modified = true;
    if (DefinitionCanHold(path)) {
        definition.PackageFilename = platform::Utf8ToCp1252(path);
        packagePath_.clear();
    } else {
        definition.PackageFilename.clear();
        packagePath_ = path;
    }
}

std::string EntrySources::PackagePath(const PackageDefinition& definition) const
{
    return packagePath_.empty() ? platform::Cp1252ToUtf8(definition.PackageFilename) : packagePath_;
}

} // namespace packager
