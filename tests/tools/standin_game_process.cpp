#include "standin_game_process.h"

#include "test_sandbox.h"

#include <QCoreApplication>

#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

// Shared by every instance in the test binary, so successive processes log to standin-1.log,
// standin-2.log and so on, and never read each other's macros.
int nextLog = 1;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

StandinGameProcess::StandinGameProcess()
    : logFile_(Q(SandboxPath("standin-" + std::to_string(nextLog++) + ".log")))
{
    process_.setProgram(ProgramPath());
}

StandinGameProcess::~StandinGameProcess()
{
    Stop();
}

QString StandinGameProcess::ProgramPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/standin_game");
}

bool StandinGameProcess::Start(const QStringList& options)
{
    // The caller's options come first and the log options last, so every run writes to the file
    // LoggedMacros reads.
    process_.setArguments(options + QStringList{QStringLiteral("--quiet"), QStringLiteral("--log"), logFile_});
    process_.start();
    if (!process_.waitForStarted(10000))
        return false;
    // It prints one line once it serves.
    while (!process_.canReadLine()) {
        // waitForReadyRead also fails when the child exits before it serves. Its stderr then
        // becomes Output, which is how a test sees the child's refusal message.
        if (!process_.waitForReadyRead(10000)) {
            output_ = QString::fromLocal8Bit(process_.readAllStandardError());
            return false;
        }
    }
    output_ = QString::fromLocal8Bit(process_.readLine());
    // A line can arrive just before the child quits, so readiness also needs the process to be
    // running.
    return process_.state() == QProcess::Running;
}

void StandinGameProcess::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // If the child ignores terminate for five seconds, this falls back to kill.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void StandinGameProcess::Kill()
{
    process_.kill();
    process_.waitForFinished(5000);
}

std::vector<std::string> StandinGameProcess::LoggedMacros() const
{
    std::ifstream log(logFile_.toStdString(), std::ios::binary);
    std::vector<std::string> macros;
    for (std::string line; std::getline(log, line);)
        macros.push_back(line);
    return macros;
}

QString WriteWorldFile(const std::string& name, const std::string& text)
{
    const std::string path = SandboxPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return Q(path);
}

} // namespace testsupport
