/*
 * Keeps a four-slot list of recent files in memory, plus the paths added since the last read, and
 * syncs both with registry values. StoreAdditions rereads the stored list, replays those additions
 * on top and writes the result. Lists kept by other windows are therefore merged rather than
 * overwritten.
 */
#include "mru_files.h"

#include "registry_key.h"

#include <filesystem>
#include <stdexcept>

namespace settings {

namespace {

std::string ValueName(int position)
{
    return "MRUFile" + std::to_string(position);
}

std::string CurrentFolder()
{
    std::error_code ignored;
    // A failure yields an empty path, which InFolder takes as no folder, leaving the given path
    // unchanged.
    return std::filesystem::current_path(ignored).string();
}

std::string InFolder(const std::string& path, const std::string& folder)
{
    const std::filesystem::path given(path);
    if (path.empty() || given.is_absolute() || folder.empty())
        return path;
    // For example, "../b.txt" in "/home/u/docs" becomes "/home/u/b.txt".
    return (std::filesystem::path(folder) / given).lexically_normal().string();
}

} // namespace

void MRUFiles::Add(const std::string& sFilename)
{
    const std::string path = InFolder(sFilename, CurrentFolder());
    std::array<std::string, kCount> files;
    files[0] = path;
    int next = 1;
    // Old entries shift down one, skipping the equal one: adding C to A, B, C, D gives C, A, B, D.
    for (const std::string& old : files_) {
        if (next == kCount)
            break;
        if (old == path)
            continue;
        files[static_cast<std::size_t>(next++)] = old;
    }
    files_ = files;
    // Only the last few distinct paths can reach the stored list.
    std::erase(added_, path);
    added_.push_back(path);
    if (added_.size() > static_cast<std::size_t>(kCount))
        added_.erase(added_.begin());
}

const std::string& MRUFiles::Item(int nIndex) const
{
    if (nIndex < 0 || nIndex >= kCount)
        throw std::out_of_range("recent file position " + std::to_string(nIndex));
    return files_[static_cast<std::size_t>(nIndex)];
}

void MRUFiles::ReadFromRegistry(RegistryKey& oRegistryKey)
{
    if (startFolder_.empty())
        startFolder_ = CurrentFolder();
    for (int i = 0; i < kCount; ++i) {
        std::string& file = files_[static_cast<std::size_t>(i)];
        if (!oRegistryKey.GetKeyValue(ValueName(i), file, false))
            file.clear();
        // Empty positions stay empty, since InFolder leaves "" alone.
        file = InFolder(file, startFolder_);
    }
    // Reading resets the additions, which is why StoreAdditions copies them before it rereads.
    added_.clear();
}

void MRUFiles::WriteToRegistry(RegistryKey& oRegistryKey) const
{
    for (int i = 0; i < kCount; ++i) {
        const std::string& file = files_[static_cast<std::size_t>(i)];
        if (file.empty())
            oRegistryKey.DeleteKeyValue(ValueName(i));
        else
            oRegistryKey.SetKeyValue(ValueName(i), REG_SZ, file);
    }
}

void MRUFiles::StoreAdditions(RegistryKey& oRegistryKey)
{
    if (added_.empty())
        return;
    const std::vector<std::string> added = added_;
    ReadFromRegistry(oRegistryKey);
    // Replaying oldest first leaves the newest addition at position 0, with the stored entries
    // shifted below it.
    for (const std::string& path : added)
        Add(path);
    WriteToRegistry(oRegistryKey);
    added_.clear();
}

} // namespace settings
