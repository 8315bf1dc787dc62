#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Starts a program on its own, with an argument vector (never one command
// string through a shell); an empty working folder keeps the current one.
// False when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

// This program's own file, and a file beside it (its help file, another
// program of the tool set). Empty when the system does not say where this
// program is, or names it in bytes that are not UTF-8 text: a path made from
// an empty folder would name a file at the root instead.
QString ThisProgramFile();
QString FileBesideThisProgram(const QString& fileName);

// How programs are started; tests put in their own. Gives back the starter it
// replaces; an empty function restores the real one.
using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
ProgramStarter SetProgramStarter(ProgramStarter starter);

} // namespace platform
