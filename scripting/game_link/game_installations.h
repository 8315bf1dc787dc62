#pragma once

#include <QString>

namespace scripting {

// What the main editor found of the two games at start-up. Folders are local
// paths; join file names to them as paths, never by concatenation.
struct GameInstallations {
    bool Creatures1Installed = false;
    QString Creatures1Directory;
    QString Creatures1CommandLine; // empty while no main folder is known
    bool Creatures2Installed = false;
    QString Creatures2Directory;
    QString Creatures2SoundsDirectory;
    QString Creatures2ImagesDirectory;
};

// A file in a game folder: the two joined as a path, whether or not the folder
// ends with a separator.
QString GameFilePath(const QString& folder, const QString& fileName);

} // namespace scripting
