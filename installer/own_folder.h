#pragma once

namespace installer {

// A self-extracting package runs from wherever a player saved it, often a
// download folder that others may fill, so the installer loads nothing from
// its own folder: the loader has no runpath to it (installer/CMakeLists.txt);
// Qt reads the qt.conf in the program's resources, which names the system
// Qt's own paths, rather than one beside the program; and Qt looks for
// plugins in none of the folder. Called before QApplication, which loads its
// platform plugin, theme and style as it starts.
void LoadNothingFromOwnFolder();

// Once QApplication is made: the folder stays out of Qt's plugin paths
// whatever QApplication added.
void KeepOwnFolderOutOfPluginPaths();

} // namespace installer
