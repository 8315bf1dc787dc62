#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Starts a program on its own, with an argument vector (never one command
// string through a shell); an empty working folder keeps the current one.
// False when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

// How programs are started; tests put in their own. Gives back the starter it
// replaces; an empty function restores the real one.
using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
ProgramStarter SetProgramStarter(ProgramStarter starter);

} // namespace platform
