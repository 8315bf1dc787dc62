#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace platform {

// Starts a program on its own, with an argument vector (never one command
// string through a shell); an empty working folder keeps the current one.
// False when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

// Starts a program on its own as StartProgram does, then watches it for up to
// watchMs while the windows repaint (they take no input meanwhile): a program
// that ends in that time with a failure did not start. False then, with why
// in complaint: what it wrote on its standard error, or the system's reason.
// A program still running when the watch ends is left to run.
bool StartProgramWatched(const QString& program, const QStringList& arguments, int watchMs, std::string& complaint,
                         const QString& workingFolder = {});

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
