#pragma once

#include <array>
#include <string>
#include <vector>

namespace settings {

class RegistryKey;

// The four most recently used file paths, position 0 the newest; "" marks an
// empty position. Kept as "MRUFile0" to "MRUFile3" in a program's own key.
// Every entry is a full path: the current folder moves with each file dialog,
// so a relative one would later name another file.
class MRUFiles {
public:
    static constexpr int kCount = 4;

    // Puts the path at position 0; an equal entry (letter case counts) moves up
    // instead of appearing twice, and the oldest entry drops off. A relative
    // path is taken in the current folder, where it was just opened or saved.
    void Add(const std::string& sFilename);
    // nIndex from 0 to 3; throws std::out_of_range otherwise.
    const std::string& Item(int nIndex) const;

    // Registry failures are ignored: a missing value is an empty position. A
    // relative entry (older versions stored them) is taken in the folder the
    // program started in: the current folder at the list's first read.
    void ReadFromRegistry(RegistryKey& oRegistryKey);
    // Writes the filled positions and deletes the values of the empty ones.
    void WriteToRegistry(RegistryKey& oRegistryKey) const;

    // Adds the paths this list took since it was read to the list the key holds
    // now (another window of the program may have stored its own meanwhile),
    // writes that, and becomes it. Writes nothing when no path was added.
    void StoreAdditions(RegistryKey& oRegistryKey);

private:
    std::array<std::string, kCount> files_;
    std::vector<std::string> added_;
    std::string startFolder_;
};

} // namespace settings
