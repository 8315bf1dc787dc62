#pragma once

#include <array>
#include <string>

namespace platform {
class RegistryStore;
}

namespace installer {

// The four destination folders, in the dialog's order.
enum FolderRole { CobFolder, SpriteFolder, SoundFolder, TextFolder, FolderRoleCount };

using FolderSet = std::array<std::string, FolderRoleCount>;

struct GameFolders {
    FolderSet creatures1;
    FolderSet creatures2;

    const FolderSet& ForGame(bool creatures2Package) const { return creatures2Package ? creatures2 : creatures1; }
};

// Reads both games' folders from their keys under HKEY_LOCAL_MACHINE. A game
// without a key keeps currentFolder for all four; a missing value is warned
// about and leaves that game's later folders at currentFolder. The text folder
// is the COB folder once all three values were read.
GameFolders ReadGameFolders(platform::RegistryStore& registry, const std::string& currentFolder);

// An existing folder becomes its absolute, normalised path; anything else stays.
void NormalizeFolderPath(std::string& folder);

} // namespace installer
