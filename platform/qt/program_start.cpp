#include "program_start.h"

#include "../file_io.h"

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

QString ThisProgramFile()
{
    const std::string file = RunningProgramFile();
    const QString name = QString::fromUtf8(file);
    return name.toUtf8().toStdString() == file ? name : QString();
}

QString FileBesideThisProgram(const QString& fileName)
{
    const QString program = ThisProgramFile();
    if (program.isEmpty())
        return {};
    return program.left(program.lastIndexOf(QLatin1Char('/')) + 1) + fileName;
}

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
