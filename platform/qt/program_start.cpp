/*
 * Starts other programs detached through a replaceable starter, and finds files beside this
 * program. StartProgram and StartProgramWatched both hand over to an installed starter when there
 * is one, so a test starter also stands in for the watch. Otherwise the watched start turns the
 * QString arguments into a UTF-8 argument vector for StartAndWatch, with a repaint callback that
 * keeps the windows drawing meanwhile. ThisProgramFile refuses a path that does not survive a
 * UTF-8 round trip, and FileBesideThisProgram builds on it.
 */
#include "program_start.h"

#include "../file_io.h"
#include "../watched_start.h"

#include <QCoreApplication>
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
    // Decoding then re-encoding must give back the same bytes: a name holding bytes that are not
    // UTF-8 decodes with replacement characters, differs, and gives an empty QString.
    return name.toUtf8().toStdString() == file ? name : QString();
}

QString FileBesideThisProgram(const QString& fileName)
{
    const QString program = ThisProgramFile();
    if (program.isEmpty())
        return {};
    // Keeps everything up to and including the last '/': "/opt/tool/run" with "help.html" gives
    // "/opt/tool/help.html"; with no '/', lastIndexOf gives -1, left(0) is empty, and the bare
    // fileName comes back.
    return program.left(program.lastIndexOf(QLatin1Char('/')) + 1) + fileName;
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    if (Starter())
        return Starter()(program, arguments, workingFolder);
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool StartProgramWatched(const QString& program, const QStringList& arguments, int watchMs, std::string& complaint,
                         const QString& workingFolder)
{
    complaint.clear();
    // An installed starter is called without any watch, so complaint stays empty.
    if (Starter())
        return Starter()(program, arguments, workingFolder);
    std::vector<std::string> argv{program.toStdString()};
    for (const QString& argument : arguments)
        argv.push_back(argument.toStdString());
    // Runs only events other than user input, and only once an application object exists.
    const auto repaint = [] {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    WatchedStart outcome = StartAndWatch(argv, workingFolder.toStdString(), watchMs, repaint);
    // What a program writes need not be UTF-8 text.
    complaint = QString::fromUtf8(outcome.complaint).toStdString();
    return outcome.started;
}

ProgramStarter SetProgramStarter(ProgramStarter starter)
{
    // std::exchange installs the new starter and hands back the old one in one step.
    return std::exchange(Starter(), std::move(starter));
}

} // namespace platform
