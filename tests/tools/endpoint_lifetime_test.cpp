// The programs that serve game endpoints (the stand-in game and the Wine link's
// relay) tidy up whenever they end, so that the next one started at once never
// meets their files as its own.

#include "platform/qt/game_link_folder.h"
#include "test_sandbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One program that serves game endpoints, with what it needs to start and what shows that it
// serves.
struct Server {
    const char* name;
    const char* program;
    QStringList arguments;
    // The file that appears first once it serves.
    const char* firstFile;
    // The line it writes once it serves.
    const char* servingLine;
};

// The second and third tests use index 2 as the relay, and the plain-file test uses indices 1 and
// 2.
const Server kServers[] = {
    {"Creatures 1 stand-in", "standin_game", {QStringLiteral("--game"), QStringLiteral("1"), QStringLiteral("--quiet")},
     "Vivarium.Macro", "Creatures 1 stand-in serving"},
    {"Creatures 2 stand-in", "standin_game", {QStringLiteral("--game"), QStringLiteral("2"), QStringLiteral("--quiet")},
     "SFC2.OLE", "Creatures 2 stand-in serving"},
    // A bridge that only echoes is enough for the relay to serve.
    {"Wine link relay", "drovane_wine_relay", {QStringLiteral("--"), QStringLiteral("/bin/cat")}, "Vivarium.Macro",
     "drovane-wine-link: serving the games under Wine"},
};

QString ProgramPath(const Server& server)
{
    // Programs are looked up beside the test binary, not on PATH.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(server.program);
}

std::filesystem::path LinkFolder()
{
    std::string folder;
    std::string error;
    // A failure is recorded, but the caller goes on with whatever folder came back.
    EXPECT_TRUE(platform::OpenGameLinkFolder(folder, error)) << error;
    return folder;
}

// Without a pause between looks, so that the signal comes as close after the
// file as it can.
bool WaitForFile(const std::filesystem::path& file, QProcess& process)
{
    const QDeadlineTimer deadline(10000);
    std::error_code ignored;
    // Polls without sleeping. It gives up after 10 s, or as soon as the process has ended, since a
    // dead server never makes the file.
    while (!std::filesystem::exists(file, ignored)) {
        if (deadline.hasExpired() || process.state() != QProcess::Running)
            return false;
    }
    return true;
}

bool WaitForLine(QProcess& process, const char* line, QString& output)
{
    if (!process.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(10000);
    for (;;) {
        // Output builds up across reads, so a line split between two reads is still found.
        output += QString::fromLocal8Bit(process.readAll());
        if (output.contains(QString::fromLatin1(line)))
            return true;
        if (deadline.hasExpired() || process.state() != QProcess::Running)
            return false;
        // Waits at most 100 ms, so the deadline and the process state are checked at least that
        // often.
        process.waitForReadyRead(100);
    }
}

void End(QProcess& process, int signal)
{
    ::kill(static_cast<pid_t>(process.processId()), signal);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

TEST(EndpointLifetime, AServerEndedByASignalTheMomentItServesLeavesNothingBehind)
{
    const auto folder = LinkFolder();
    // 3 servers × 3 signals × 3 attempts make 27 starts, and each must leave the folder empty.
    for (const Server& server : kServers)
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            for (int attempt = 0; attempt < 3; ++attempt) {
                QProcess process;
                process.setProcessChannelMode(QProcess::MergedChannels);
                process.start(ProgramPath(server), server.arguments);
                ASSERT_TRUE(process.waitForStarted(10000)) << server.name;
                // The signal is sent as soon as the first file appears, to catch the server while
                // it is still setting up its endpoints.
                ASSERT_TRUE(WaitForFile(folder / server.firstFile, process))
                    << server.name << ": " << process.readAll().toStdString();
                End(process, signal);
                // NormalExit means the server caught the signal and exited by itself; being killed
                // by the signal would be CrashExit.
                EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << server.name << ", signal " << signal;
                EXPECT_EQ(testsupport::NamesInFolder(folder.string()), std::vector<std::string>{})
                    << server.name << ", signal " << signal << ", attempt " << attempt;
            }
}

TEST(EndpointLifetime, TheRelayTakesOverWhatAKilledOneLeftAndRefusesWhereOneServes)
{
    const Server& relay = kServers[2];
    const auto folder = LinkFolder();
    QProcess killed;
    QString output;
    killed.setProcessChannelMode(QProcess::MergedChannels);
    killed.start(ProgramPath(relay), relay.arguments);
    ASSERT_TRUE(WaitForLine(killed, relay.servingLine, output)) << output.toStdString();
    // SIGKILL cannot be caught, so the relay's files stay behind, as the next assertion checks.
    killed.kill();
    killed.waitForFinished(5000);
    ASSERT_TRUE(std::filesystem::exists(folder / relay.firstFile)) << "a killed relay cannot tidy up";

    QProcess next;
    QString nextOutput;
    next.setProcessChannelMode(QProcess::MergedChannels);
    next.start(ProgramPath(relay), relay.arguments);
    // The new relay must serve in spite of the stale files.
    ASSERT_TRUE(WaitForLine(next, relay.servingLine, nextOutput)) << nextOutput.toStdString();

    QProcess another;
    another.setProcessChannelMode(QProcess::MergedChannels);
    another.start(ProgramPath(relay), relay.arguments);
    // A third relay, started while the second serves, must end by itself with exit code 1.
    ASSERT_TRUE(another.waitForFinished(10000));
    EXPECT_EQ(another.exitCode(), 1);
    const QString refusal = QString::fromLocal8Bit(another.readAll());
    EXPECT_TRUE(refusal.contains(QStringLiteral("drovane-wine-link: Another drovane-wine-link already serves the games in '")))
        << refusal.toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder / "Vivarium.Macro")) << "the serving relay's endpoints stay";
    EXPECT_TRUE(std::filesystem::exists(folder / "SFC2.OLE"));

    // The serving relay, ended normally, must remove both of its endpoints.
    End(next, SIGTERM);
    EXPECT_EQ(testsupport::NamesInFolder(folder.string()), std::vector<std::string>{});
}

bool Connects(const std::filesystem::path& socket)
{
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(socket.string()));
    // Succeeds only if something accepts on that socket path; a socket file left with no server
    // behind it fails.
    const bool connected = probe.waitForConnected(5000);
    probe.abort();
    return connected;
}

// Holds the programs started through it and lets them all go at one moment.
// Each is started by flock(1), which waits for a shared lock on the gate's
// file while the gate holds it alone, and then becomes the program, which
// keeps that shared lock while it runs.
class StartingGate {
public:
    // The lock file lives in the test's sandbox. O_CLOEXEC keeps the descriptor, and so the
    // exclusive lock, out of the children that QProcess starts; otherwise closing it here would
    // not let them through.
    explicit StartingGate(const std::string& name)
        : path_(testsupport::SandboxPath(name)),
          descriptor_(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // Taken before any Start, so every flock(1) blocks until Open.
        EXPECT_EQ(::flock(descriptor_, LOCK_EX), 0) << path_;
    }
    ~StartingGate() { Open(); }
    StartingGate(const StartingGate&) = delete;
    StartingGate& operator=(const StartingGate&) = delete;

    void Start(QProcess& process, const QString& program, const QStringList& arguments) const
    {
        // With --no-fork, flock execs the program itself. processId is then the relay's own once
        // the lock is granted, and the shared lock lasts as long as the relay runs.
        process.start(QStringLiteral("flock"),
                      QStringList{QStringLiteral("--shared"), QStringLiteral("--no-fork"),
                                  QString::fromStdString(path_), program} +
                          arguments);
    }

    // Waits until the process waits at the gate: the system lists it in
    // /proc/locks as blocked on a flock.
    static bool Holds(const QProcess& process)
    {
        const std::string pid = std::to_string(process.processId());
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);) {
                std::istringstream fields(line);
                std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
                // A waiter's line has "->" as its second word, as in "1: -> FLOCK ADVISORY READ
                // 1234 …", which makes the sixth word the waiting pid.
                if (words.size() > 5 && words[1] == "->" && words[2] == "FLOCK" && words[5] == pid)
                    return true;
            }
            QThread::msleep(1);
        }
        return false;
    }

    void Open()
    {
        // Closing the only descriptor drops the exclusive lock and lets every waiting flock(1)
        // through at once. Later calls do nothing, because descriptor_ is then -1.
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    std::string path_;
    int descriptor_;
};

// Two links let go at the same moment: one serves, the other refuses and
// leaves the first one's files alone, round after round.
TEST(EndpointLifetime, OfTwoRelaysStartedTogetherOneServesAndTheOtherLeavesItsFilesAlone)
{
    const Server& relay = kServers[2];
    const auto folder = LinkFolder();
    // Repeated 100 times so that a race between the two starts has the chance to show; each round
    // uses a gate file of its own.
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        StartingGate gate("starting-gate-" + std::to_string(round));
        QProcess relays[2];
        QString outputs[2];
        for (QProcess& process : relays) {
            process.setProcessChannelMode(QProcess::MergedChannels);
            gate.Start(process, ProgramPath(relay), relay.arguments);
        }
        // Both must be blocked at the gate before it opens; otherwise one could start ahead of the
        // other and the start would not be simultaneous.
        for (QProcess& process : relays) {
            ASSERT_TRUE(process.waitForStarted(10000)) << "flock(1) did not start: "
                                                       << process.errorString().toStdString();
            ASSERT_TRUE(StartingGate::Holds(process))
                << "flock(1), process " << process.processId()
                << ", was not listed in /proc/locks as waiting at the gate within 10 s; it said: "
                << QString::fromLocal8Bit(process.readAll()).toStdString();
        }
        gate.Open();
        int serving = -1;
        int refused = -1;
        const QDeadlineTimer deadline(20000);
        // serving and refused hold the index of the relay seen doing that, or 2 once both relays
        // have. For example, relay 0 printing the line sets serving to 0, and relay 1 printing it
        // later sets it to 2. The check against i stops one relay from being counted twice.
        while ((serving < 0 || refused < 0) && !deadline.hasExpired()) {
            for (int i = 0; i < 2; ++i) {
                // Each wait is short so that the loop keeps alternating between the two relays.
                relays[i].waitForReadyRead(20);
                outputs[i] += QString::fromLocal8Bit(relays[i].readAll());
                if (serving != i && outputs[i].contains(QString::fromLatin1(relay.servingLine)))
                    serving = serving < 0 ? i : 2;
                if (refused != i && relays[i].state() == QProcess::NotRunning)
                    refused = refused < 0 ? i : 2;
            }
        }
        // The refuser must be the other relay: with serving 0, refused must be 1.
        ASSERT_TRUE(serving >= 0 && serving < 2 && refused == 1 - serving)
            << outputs[0].toStdString() << "\n--\n" << outputs[1].toStdString();
        EXPECT_EQ(relays[refused].exitCode(), 1);
        EXPECT_TRUE(outputs[refused].contains(QStringLiteral("Another drovane-wine-link already serves the games in '")))
            << outputs[refused].toStdString();
        // Both endpoints still answer, so the refusing relay removed neither of the server's
        // sockets.
        EXPECT_TRUE(Connects(folder / "Vivarium.Macro"));
        EXPECT_TRUE(Connects(folder / "SFC2.OLE"));
        End(relays[serving], SIGTERM);
        // ASSERT stops the loop, so the next round never starts among leftover files.
        ASSERT_EQ(testsupport::NamesInFolder(folder.string()), std::vector<std::string>{});
    }
}

// A file in the endpoint's place that is no socket was not made by a game:
// whatever would serve there refuses, says why and leaves it as it is.
TEST(EndpointLifetime, APlainFileInTheEndpointsPlaceIsRefusedAndNeverRemoved)
{
    const auto folder = LinkFolder();
    for (const Server* server : {&kServers[1], &kServers[2]}) {
        SCOPED_TRACE(server->name);
        // A regular file where a game's socket would go.
        std::ofstream(folder / "SFC2.OLE") << "an author's notes";
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(ProgramPath(*server), server->arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 1);
        const QString output = QString::fromLocal8Bit(process.readAll());
        EXPECT_TRUE(output.contains(QStringLiteral("SFC2.OLE' is in the way: it is no game's socket, so it was left "
                                                   "as it is. Move it away, and start again.")))
            << output.toStdString();
        std::ifstream kept(folder / "SFC2.OLE");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an author's notes");
        // The plain file is the only name left, so the refusing server made no other file either.
        EXPECT_EQ(testsupport::NamesInFolder(folder.string()), std::vector<std::string>{"SFC2.OLE"});
        // Removed so that the next server's round starts from an empty folder and writes the file
        // again.
        std::filesystem::remove(folder / "SFC2.OLE");
    }
}

} // namespace
