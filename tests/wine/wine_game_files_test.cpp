// The games' files as a game under Wine finds them, in a prefix the tests
// make: the installer and Inject write into the prefix's drive_c and never
// make a second file of one name, the games' folders are read from the
// running Wine, and of two links started at once one serves.

#include "wine_session.h"

#include "core/document/cob.h"
#include "core/package/package_files.h"
#include "editor/game_commands/game_injection.h"
#include "message_recorder.h"
#include "packager/installer_stub.h"
#include "platform/file_io.h"
#include "platform/qt/game_link_folder.h"
#include "platform/wine_registry.h"
#include "scripting/game_link/game_link.h"
#include "test_sandbox.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using winetest::ProgramRun;
using winetest::RunWine;
using winetest::WineSession;
using Names = std::vector<std::string>;

// The key holding the Creatures 2 folder values that the tests write and the installer reads.
constexpr char kCreatures2Key[] = "HKLM\\Software\\CyberLife Technology\\Creatures 2\\1.0";

class WineGameFiles : public testing::Test {
protected:
    // Skips without Wine and fails when the shared prefix cannot be made ready.
    void SetUp() override
    {
        if (const auto missing = WineSession::Missing(); !missing.empty())
            GTEST_SKIP() << "no Wine to test with: " << missing;
        ASSERT_EQ(WineSession::Ready(), "") << "the Wine prefix could not be made";
    }

    static std::string Prefix() { return platform::WinePrefixFolder(); }
    // A folder of drive C:, made afresh.
    static std::string DriveCFolder(const std::string& below)
    {
        const std::string folder = platform::WinePathToLocal(Prefix(), "C:\\" + below);
        // Removing and recreating the folder leaves no file from an earlier test in it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // What "dir /b" in the prefix lists, as a Windows program sees the folder.
    static Names ListedByWine(const char* windowsFolder)
    {
        const ProgramRun run = RunWine({QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("dir"),
                                        QStringLiteral("/b"), QString::fromLatin1(windowsFolder)});
        Names names;
        std::string line;
        // Splits at CR or LF and drops empty lines, so CRLF endings give no blank names; sorting
        // makes the comparison independent of listing order.
        for (const char c : run.out) {
            if (c == '\r' || c == '\n') {
                if (!line.empty())
                    names.push_back(line);
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static void SetCreatures2Folder(const char* value, const char* folder)
    {
        // /f overwrites an existing value without a prompt, so runs can set the folder again.
        ASSERT_EQ(RunWine({QStringLiteral("reg"), QStringLiteral("add"), QString::fromLatin1(kCreatures2Key),
                           QStringLiteral("/v"), QString::fromLatin1(value), QStringLiteral("/d"),
                           QString::fromLatin1(folder), QStringLiteral("/f")})
                      .exitCode,
                  0);
    }
};

// The installer, run unattended (it answers No), reads the games' folders
// from the running Wine just after "reg add" wrote them, and finds the
// existing file of a name in another case, as the game would.
TEST_F(WineGameFiles, DeployraWritesIntoTheFoldersWineHoldsAndFindsNamesAsWineDoes)
{
    // A lower-case existing.cob is there before installing, so the package's EXISTING.COB must
    // find it rather than add a second file.
    const std::string objects = DriveCFolder("Drovane Test\\Objects");
    DriveCFolder("Drovane Test\\Images");
    DriveCFolder("Drovane Test\\Sounds");
    ASSERT_TRUE(platform::WriteFileAtomically(objects + "/existing.cob", "old"));
    SetCreatures2Folder("Objects Directory", "C:\\Drovane Test\\Objects\\");
    SetCreatures2Folder("Images Directory", "C:\\Drovane Test\\Images\\");
    SetCreatures2Folder("Sounds Directory", "C:\\Drovane Test\\Sounds\\");

    package::Package package;
    package.Flags = package::FlagCompressed | package::FlagCreatures2;
    package.Title = "Case";
    package.Files = {{"EXISTING.COB", "new"}, {"Dup.cob", "first"}, {"dup.COB", "second"}};
    // The package holds EXISTING.COB and two names that differ only in case; the listing below
    // expects one file for each name, with the first content kept.
    const std::string exe = testsupport::SandboxPath("Case.exe");
    ASSERT_TRUE(package::SaveSelfExtractingPackage(exe, package, packager::InstallerStub(), package::LinkedZlib()));
    QProcess installer;
    installer.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable puts the installer in its unattended mode, which is why existing.cob must still
    // read "old" afterwards.
    environment.insert(QStringLiteral("DEPLOYRA_UNATTENDED"), QStringLiteral("1"));
    installer.setProcessEnvironment(environment);
    installer.start(QString::fromStdString(exe), {});
    // Waits up to two minutes; channels are merged so all the installer printed ends up in said.
    ASSERT_TRUE(installer.waitForFinished(120000));
    const std::string said = installer.readAll().toStdString();
    EXPECT_EQ(installer.exitCode(), 0) << said;
    EXPECT_NE(said.find("Installation complete."), std::string::npos) << said;
    // Listing through Wine's cmd shows what a Windows program would find: two files, under the
    // names first written.
    EXPECT_EQ(ListedByWine("C:\\Drovane Test\\Objects"), (Names{"Dup.cob", "existing.cob"}));
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/existing.cob"), "old");
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/Dup.cob"), "first");
}

// Connects without the second's wait; the connection and the wait are put
// back however the test ends.
struct InstantReconnects {
    // SetReconnectWait takes the function run between attempts; a no-op makes them immediate, and
    // the destructor's empty function restores the wait.
    InstantReconnects() { scripting::SetReconnectWait([](int) {}); }
    ~InstantReconnects()
    {
        scripting::DisconnectFromCreatures();
        scripting::SetReconnectWait({});
    }
    // Copying is deleted so the restore in the destructor runs once.
    InstantReconnects(const InstantReconnects&) = delete;
    InstantReconnects& operator=(const InstantReconnects&) = delete;
};

TEST_F(WineGameFiles, InjectFindsTheGamesFilesAsWineDoesAndWritesNoSecondOne)
{
    winetest::WineLinkProcess link;
    ASSERT_TRUE(link.Start()) << link.Output().toStdString();
    winetest::WindowsGame creatures2;
    ASSERT_TRUE(creatures2.Start(2, "")) << creatures2.Output().toStdString();
    // Declared after the link and the game, instant is destroyed before them, so the disconnect
    // happens while both still run.
    const InstantReconnects instant;
    const std::string sounds = DriveCFolder("Drovane Test\\Sounds");
    const std::string images = DriveCFolder("Drovane Test\\Images");
    // HUM1.WAV matches the agent's hum1.wav byte for byte while Pic.S16 differs from pic.s16, so
    // only the picture is reported.
    ASSERT_TRUE(platform::WriteFileAtomically(sounds + "/HUM1.WAV", "RIFF hum"));
    ASSERT_TRUE(platform::WriteFileAtomically(images + "/Pic.S16", "yesterday's sprite"));
    scripting::GameInstallations games;
    games.Creatures2Installed = true;
    games.Creatures2SoundsDirectory = QString::fromStdString(sounds + "/");
    games.Creatures2ImagesDirectory = QString::fromStdString(images + "/");

    document::COB agent;
    agent.Initialise();
    agent.SetCOBType(2);
    agent.SetSelectedAgent(agent.AddAgent());
    agent.SetsInjectionScript("new: simp 2 21 1");
    agent.AddEmbeddedFile("hum1.wav", {'R', 'I', 'F', 'F', ' ', 'h', 'u', 'm'});
    agent.AddEmbeddedFile("pic.s16", {'t', 'o', 'd', 'a', 'y'});
    // The required names differ in case from the files on disk, so they are found only by matching
    // names as Wine does.
    agent.AddRequiredFile("hum1.wav");
    agent.AddRequiredFile("PIC.S16");
    platform::MessageRecorder boxes;
    editor::InjectCOB(agent, games);
    // One message box, naming only the differing file and the folder where the game's copy was
    // kept.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "These files of the game differ from the ones this agent carries. The game's files "
                                 "were kept, and the game uses them:\n\nPic.S16 in " + images);
    // The game receives the injection script, then sys: wtop.
    EXPECT_EQ(creatures2.Macros(2), (std::vector<std::string>{"new: simp 2 21 1", "sys: wtop"}));
    // Each folder still holds a single file under its original name.
    EXPECT_EQ(ListedByWine("C:\\Drovane Test\\Sounds"), Names{"HUM1.WAV"});
    EXPECT_EQ(ListedByWine("C:\\Drovane Test\\Images"), Names{"Pic.S16"});
}

// Reports whether a local socket reaches the endpoint in the game link folder within five seconds;
// the probe is aborted either way, so no connection stays open.
bool Connects(const std::string& endpoint)
{
    std::string folder;
    std::string error;
    platform::OpenGameLinkFolder(folder, error);
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(platform::GameLinkPath(folder, endpoint)));
    const bool connected = probe.waitForConnected(5000);
    probe.abort();
    return connected;
}

// The real link with its bridge under Wine; the relay's own test runs many
// more rounds without Wine.
TEST_F(WineGameFiles, OfTwoLinksStartedTogetherOneServesAndTheOtherSaysAnotherDoes)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Both links start together each round so they race for the same endpoints.
        QProcess links[2];
        QString outputs[2];
        for (QProcess& link : links) {
            link.setProcessChannelMode(QProcess::MergedChannels);
            link.start(WineSession::LinkProgram(), {});
        }
        // Index of the link that announced serving and of the one that exited; a second match sets
        // either to 2, which the check below rejects.
        int serving = -1;
        int refused = -1;
        const QDeadlineTimer deadline(60000);
        // Waits 20 ms on each process in turn until both outcomes are seen or a minute passes.
        while ((serving < 0 || refused < 0) && !deadline.hasExpired()) {
            for (int i = 0; i < 2; ++i) {
                links[i].waitForReadyRead(20);
                outputs[i] += QString::fromLocal8Bit(links[i].readAll());
                if (serving != i && outputs[i].contains(QStringLiteral("serving the games under Wine")))
                    serving = serving < 0 ? i : 2;
                if (refused != i && links[i].state() == QProcess::NotRunning)
                    refused = refused < 0 ? i : 2;
            }
        }
        // Exactly one link serves, and the one that exited is the other.
        ASSERT_TRUE(serving >= 0 && serving < 2 && refused == 1 - serving)
            << outputs[0].toStdString() << "\n--\n" << outputs[1].toStdString();
        EXPECT_EQ(links[refused].exitCode(), 1);
        EXPECT_TRUE(outputs[refused].contains(QStringLiteral("Another drovane-wine-link already serves the games in '")))
            << outputs[refused].toStdString();
        // Both endpoints answer through the link that stayed.
        EXPECT_TRUE(Connects("Vivarium.Macro"));
        EXPECT_TRUE(Connects("SFC2.OLE"));
        // Ending the server frees the endpoints for the next round's race.
        links[serving].terminate();
        ASSERT_TRUE(links[serving].waitForFinished(30000));
    }
}

} // namespace
