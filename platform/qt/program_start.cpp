#include "program_start.h"

#include <QProcess>

#include <utility>

namespace platform {

namespace {

ProgramStarter& Starter()
{
    static ProgramStarter starter;
    return starter;
}

} // namespace

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    if (Starter())
        return Starter()(program, arguments, workingFolder);
    return QProcess::startDetached(program, arguments, workingFolder);
}

ProgramStarter SetProgramStarter(ProgramStarter starter)
{
    return std::exchange(Starter(), std::move(starter));
}

} // namespace platform
