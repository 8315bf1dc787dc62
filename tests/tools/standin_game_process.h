#pragma once

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace testsupport {

// The stand-in game as a child process, serving in the test's sandbox. Every
// macro it receives goes to a log file of its own, read back by LoggedMacros.
class StandinGameProcess {
public:
    StandinGameProcess();
    ~StandinGameProcess();
    StandinGameProcess(const StandinGameProcess&) = delete;
    StandinGameProcess& operator=(const StandinGameProcess&) = delete;

    // Starts it with these options (beside its log) and waits until it serves.
    bool Start(const QStringList& options);
    // Ends it as a user would (SIGTERM) and waits for it.
    void Stop();
    // Ends it at once (SIGKILL), leaving its socket and window file behind.
    void Kill();

    std::vector<std::string> LoggedMacros() const;
    QString Output() const { return output_; }
    int ExitCode() const { return process_.exitCode(); }

    static QString ProgramPath();

private:
    QProcess process_;
    QString logFile_;
    QString output_;
};

// Writes a world file into the sandbox and gives its path.
QString WriteWorldFile(const std::string& name, const std::string& text);

} // namespace testsupport
