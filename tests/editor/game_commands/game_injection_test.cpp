/*
 * Checks the commands that send a document's scripts to a running game and copy the files an agent
 * needs into the game's folders. The fixture removes the reconnect pause, shortens the link
 * timeouts and points the second game's sounds and images folders at sandbox folders; the link
 * settings are undone when each test ends. Tests start a game process, call InjectScripts,
 * InjectCOB, SendRemover or InstallRequiredFiles, and compare the macros the game logged with the
 * boxes that were recorded. In a logged macro, a script's CRLF-separated lines are joined by
 * commas and its comment lines are dropped.
 */
#include "editor/game_commands/game_injection.h"
#include "editor/settings/zephyd_settings.h"

#include "core/document/cob.h"
#include "message_recorder.h"
#include "scripting/game_link/game_link.h"
#include "standin_game_process.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdio>
#include <filesystem>

using editor::ScriptList;
using testsupport::ReadFileOrMissing;
using testsupport::StandinGameProcess;
using Macros = std::vector<std::string>;

namespace {

// Copies the text byte for byte; chars from 0x80 up become their unsigned values through the usual
// conversion to std::uint8_t.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Sends go to the stand-in game without the reconnect wait; boxes are recorded.
class GameInjection : public testing::Test {
protected:
    GameInjection()
    {
        scripting::SetReconnectWait([](int) {});
        // SetGameLinkTimeouts returns the values it replaces, which are kept so the destructor can
        // put them back.
        previousTimeouts = scripting::SetGameLinkTimeouts({2000, 2000});
        // Marks the second game as installed, with sounds and images folders in the sandbox. Tests
        // that need other folders change these fields.
        games.Creatures2Installed = true;
        games.Creatures2SoundsDirectory = QString::fromStdString(testsupport::MakeSandboxFolder("c2/Sounds"));
        games.Creatures2ImagesDirectory = QString::fromStdString(testsupport::MakeSandboxFolder("c2/Images"));
    }
    ~GameInjection() override
    {
        // Ends the link to this test's game before the timeouts are restored and the no-op
        // reconnect wait is replaced with an empty function.
        scripting::DisconnectFromCreatures();
        scripting::SetGameLinkTimeouts(previousTimeouts);
        scripting::SetReconnectWait({});
    }

    void StartGame(int number)
    {
        // Starts game 1 or game 2 with an empty world file. ASSERT_TRUE returns only from this
        // helper, so a failed start is reported and the test goes on.
        ASSERT_TRUE(game.Start({QStringLiteral("--game"), QString::number(number), QStringLiteral("--world"),
                                testsupport::WriteWorldFile("world.txt", "")}));
    }

    static document::COB Creatures1Document()
    {
        document::COB cob;
        cob.Initialise();
        cob.SetCOBType(1);
        cob.AddObjectScript("scrp 2 1 1 1\r\nwait 1\r\nendm");
        cob.AddObjectScript("scrp 2 1 1 2\r\nendm");
        cob.AddInstallScript("inst\r\nnew: simp 1");
        // This script starts with a comment line, which is dropped when sent, so it goes as "inst
        // 2".
        cob.AddInstallScript("* a comment\r\ninst 2");
        cob.AddInstallScript("inst 3");
        return cob;
    }

    // One agent with two event scripts, an install and a remover script.
    static document::COB Creatures2Document()
    {
        document::COB cob;
        cob.Initialise();
        cob.SetCOBType(2);
        cob.SetSelectedAgent(cob.AddAgent());
        cob.AddObjectScript("scrp 2 21 1 1\r\nsndc snd1");
        cob.AddObjectScript("scrp 2 21 1 2");
        cob.SetsInjectionScript("new: simp snd1");
        cob.SetsRemoverScript("enum 2 21 1\r\nkill targ\r\nnext");
        return cob;
    }

    // The sandbox path of a file in the game's sounds folder.
    std::string SoundPath(const std::string& name) { return testsupport::SandboxPath("c2/Sounds/" + name); }

    platform::MessageRecorder boxes;
    scripting::GameLinkTimeouts previousTimeouts;
    scripting::GameInstallations games;
    StandinGameProcess game;
};

// The macros a Creatures2Document injection sends: both object scripts, the injection script, then
// "sys: wtop". The remover is not among them.
const Macros kCreatures2Injection{"scrp 2 21 1 1,sndc snd1", "scrp 2 21 1 2", "new: simp snd1", "sys: wtop"};

} // namespace

TEST_F(GameInjection, SelectedInstallLinesGoOnceEachInListOrder)
{
    StartGame(1);
    // The selection {2, 0, 2, 1} names every install script, one of them twice, yet each goes
    // once, in list order 0, 1, 2.
    editor::InjectScripts(Creatures1Document(), ScriptList::Install, {2, 0, 2, 1}, 3, games);
    EXPECT_EQ(game.LoggedMacros(), (Macros{"inst,new: simp 1", "inst 2", "inst 3"}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(GameInjection, NothingGoesWithoutScriptsLinesOrASelection)
{
    StartGame(1);
    document::COB empty;
    empty.Initialise();
    empty.SetCOBType(1);
    // An empty script list, an empty selection and a count of 0 each send nothing.
    editor::InjectScripts(empty, ScriptList::Object, {0}, 1, games);
    editor::InjectScripts(Creatures1Document(), ScriptList::Object, {}, 2, games);
    editor::InjectScripts(Creatures1Document(), ScriptList::Object, {0}, 0, games);
    EXPECT_TRUE(game.LoggedMacros().empty());
}

TEST_F(GameInjection, InjectCOBSendsObjectScriptsThenInstallScriptsThenWtop)
{
    StartGame(1);
    // With the sounds folder cleared, a type 1 injection still refuses nothing and sends all six
    // macros.
    games.Creatures2SoundsDirectory.clear(); // a Creatures 1 document has no required-file step
    editor::InjectCOB(Creatures1Document(), games);
    EXPECT_EQ(game.LoggedMacros(),
              (Macros{"scrp 2 1 1 1,wait 1,endm", "scrp 2 1 1 2,endm", "inst,new: simp 1", "inst 2", "inst 3",
                      "sys: wtop"}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(GameInjection, ACarriedRequiredFileIsWrittenOnceThenTheAgentGoes)
{
    StartGame(2);
    document::COB cob = Creatures2Document();
    // The embedded "Snd1.wav" and the required "snd1.WAV" match without regard to case, and the
    // file is written under the embedded name.
    cob.AddEmbeddedFile("Snd1.wav", Bytes("RIFF sound"));
    cob.AddRequiredFile("snd1.WAV");
    editor::InjectCOB(cob, games);
    EXPECT_EQ(ReadFileOrMissing(SoundPath("Snd1.wav")), "RIFF sound") << "under the carried file's name";
    EXPECT_EQ(game.LoggedMacros(), kCreatures2Injection);

    // The second injection finds the same bytes already there, shows no box and sends the four
    // macros again.
    editor::InjectCOB(cob, games);
    EXPECT_EQ(game.LoggedMacros().size(), 2 * kCreatures2Injection.size());
    EXPECT_TRUE(boxes.Empty()) << "the same bytes are there: nothing to say";
}

// Wine opens a file by name without regard to case: a required file is there
// when the game would find it, and the copy the agent carries is not written
// beside it under another case.
TEST_F(GameInjection, ARequiredFileIsThereWhereWineFindsItWhateverItsCase)
{
    StartGame(2);
    // The game's folders already hold the required files under other cases. PIC.S16 has no
    // embedded copy and needs none.
    testsupport::WriteSandboxFile("c2/Sounds/HUM1.WAV", "RIFF hum");
    testsupport::WriteSandboxFile("c2/Images/Pic.S16", "S");
    document::COB cob = Creatures2Document();
    cob.AddEmbeddedFile("hum1.wav", Bytes("RIFF hum"));
    cob.AddRequiredFile("hum1.wav");
    cob.AddRequiredFile("PIC.S16");
    editor::InjectCOB(cob, games);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text;
    EXPECT_EQ(game.LoggedMacros(), kCreatures2Injection);
    // Each folder still holds only its one file, under its original case.
    EXPECT_EQ(QDir(games.Creatures2SoundsDirectory).entryList(QDir::Files), QStringList{QStringLiteral("HUM1.WAV")});
    EXPECT_EQ(QDir(games.Creatures2ImagesDirectory).entryList(QDir::Files), QStringList{QStringLiteral("Pic.S16")});
}

// An author's sprite updated since the game's folder got its copy: the
// game's file stays, and one box names each such file and its folder.
TEST_F(GameInjection, AGameFileThatDiffersFromTheCarriedCopyIsKeptAndNamedOnce)
{
    StartGame(2);
    testsupport::WriteSandboxFile("c2/Sounds/Snd1.wav", "the player's own");
    testsupport::WriteSandboxFile("c2/Images/BACK.s16", "yesterday's sprite");
    document::COB cob = Creatures2Document();
    cob.AddEmbeddedFile("Snd1.wav", Bytes("RIFF sound"));
    cob.AddEmbeddedFile("back.s16", Bytes("today's sprite"));
    cob.AddRequiredFile("snd1.wav");
    cob.AddRequiredFile("back.s16");
    // The trailing slash is left out of the box text, so both folders appear there as SandboxPath
    // gives them.
    games.Creatures2ImagesDirectory += QStringLiteral("/"); // as the registry gives it; shown without
    editor::InjectCOB(cob, games);
    // Neither game file is overwritten, and the carried back.s16 is not written beside BACK.s16.
    EXPECT_EQ(ReadFileOrMissing(SoundPath("Snd1.wav")), "the player's own");
    EXPECT_EQ(ReadFileOrMissing(testsupport::SandboxPath("c2/Images/BACK.s16")), "yesterday's sprite");
    EXPECT_FALSE(std::filesystem::exists(testsupport::SandboxPath("c2/Images/back.s16")));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // One box lists each differing file under the game's name for it, with the folder it is in,
    // one file per line after a blank line.
    EXPECT_EQ(boxes.Last().text,
              "These files of the game differ from the ones this agent carries. The game's files were kept, "
              "and the game uses them:\n\nSnd1.wav in " +
                  testsupport::SandboxPath("c2/Sounds") + "\nBACK.s16 in " + testsupport::SandboxPath("c2/Images"));
    EXPECT_EQ(boxes.Last().title, "Zephyd");
    EXPECT_EQ(game.LoggedMacros(), kCreatures2Injection) << "the agent goes all the same";
}

// Bytes from 0x80 up compare as the bytes they are: a game file equal to the
// carried copy byte for byte is never named, and one that differs in its
// last byte is.
TEST_F(GameInjection, AGameFileIsNamedOnlyWhereItsBytesDiffer)
{
    StartGame(2);
    // Every value from 0 to 255 appears once, so bytes from 0x80 up are part of the comparison.
    // The second case differs only in its last byte, where 0xFF becomes 0xFE.
    std::string everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte += static_cast<char>(value);
    std::string lastByteOff = everyByte;
    lastByteOff.back() = '\xFE';
    const struct {
        std::string gameBytes;
        std::size_t boxes;
    } cases[] = {{everyByte, 0}, {lastByteOff, 1}};
    for (const auto& c : cases) {
        boxes.Clear();
        // Each case overwrites the game's file, so the second case does not depend on the first.
        testsupport::WriteSandboxFile("c2/Sounds/Snd1.wav", c.gameBytes);
        document::COB cob = Creatures2Document();
        cob.AddEmbeddedFile("snd1.wav", Bytes(everyByte));
        cob.AddRequiredFile("snd1.wav");
        editor::InjectCOB(cob, games);
        EXPECT_EQ(boxes.Messages().size(), c.boxes) << (boxes.Empty() ? "" : boxes.Last().text);
        EXPECT_EQ(ReadFileOrMissing(SoundPath("Snd1.wav")), c.gameBytes) << "the game's file is kept";
    }
    // Both injections go ahead, whether or not a box was shown.
    EXPECT_EQ(game.LoggedMacros().size(), 2 * kCreatures2Injection.size());
}

// The game under Wine takes names that differ only in case for one file: of
// two such files that the agent carries, the first is written and the other
// is named once, as not written; a third of the same bytes as the first is not
// named at all.
TEST_F(GameInjection, OfCarriedFilesWhoseNamesDifferOnlyInCaseTheFirstIsWrittenAndTheNextNamedOnce)
{
    StartGame(2);
    document::COB cob = Creatures2Document();
    // Hum.wav and HUM.WAV carry the same bytes, while hum.wav differs. The first in carried order
    // is written, hum.wav is named in the box, and HUM.WAV, equal to the written file, is not
    // named.
    cob.AddEmbeddedFile("Hum.wav", Bytes("RIFF \xE9t\xE9"));
    cob.AddEmbeddedFile("hum.wav", Bytes("RIFF winter"));
    cob.AddEmbeddedFile("HUM.WAV", Bytes("RIFF \xE9t\xE9"));
    cob.AddRequiredFile("hum.wav");
    cob.AddRequiredFile("Hum.WAV");
    const std::string notWritten =
        "These files that this agent carries were not written: each has the name of another file it carries but "
        "for case, and the game takes the two for one file:\n\nhum.wav, taken for Hum.wav in "
        + testsupport::SandboxPath("c2/Sounds");
    // The second pass finds Hum.wav already written and gives the same single box, so the result
    // does not depend on whether the folder already held the file.
    for (int injection = 0; injection < 2; ++injection) {
        boxes.Clear();
        editor::InjectCOB(cob, games);
        EXPECT_EQ(QDir(games.Creatures2SoundsDirectory).entryList(QDir::Files), QStringList{QStringLiteral("Hum.wav")});
        EXPECT_EQ(ReadFileOrMissing(SoundPath("Hum.wav")), "RIFF \xE9t\xE9");
        ASSERT_EQ(boxes.Messages().size(), 1u) << injection;
        EXPECT_EQ(boxes.Last().text, notWritten);
    }
    EXPECT_EQ(game.LoggedMacros().size(), 2 * kCreatures2Injection.size()) << "the agent goes all the same";
}

TEST_F(GameInjection, ARequiredFileAlreadyInItsFolderNeedsNoCopy)
{
    StartGame(2);
    // The required file is present under the required name and has no carried copy, so nothing is
    // written or refused.
    testsupport::WriteSandboxFile("c2/Images/back.s16", "S");
    document::COB cob = Creatures2Document();
    cob.AddRequiredFile("back.s16");
    editor::InjectCOB(cob, games);
    EXPECT_EQ(game.LoggedMacros(), kCreatures2Injection);
}

TEST_F(GameInjection, RefusedRequiredFilesStopTheInjectionBeforeAnythingIsSent)
{
    StartGame(2);
    struct Case {
        std::string required;
        std::string embedded; // "" for none
        bool imagesKnown;
        std::string text;
        platform::MessageIcon icon;
    };
    // The cases run on one fixture: a required file neither carried nor present, a name with a
    // "../" or "..\" part whether carried or not, and back.s16 while the images folder is unknown.
    const Case cases[] = {
        {"back.s16", "", true, "Could not find required file: back.s16", platform::MessageIcon::None},
        {"../evil.wav", "../evil.wav", true,
         "The required file '../evil.wav' is not a plain file name, so it cannot be installed.",
         platform::MessageIcon::Exclamation},
        {"..\\evil.wav", "", true,
         "The required file '..\\evil.wav' is not a plain file name, so it cannot be installed.",
         platform::MessageIcon::Exclamation},
        {"back.s16", "back.s16", false,
         "The Creatures 2 images folder is not known, so 'back.s16' cannot be installed.",
         platform::MessageIcon::Exclamation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        boxes.Clear();
        games.Creatures2ImagesDirectory =
            c.imagesKnown ? QString::fromStdString(testsupport::SandboxPath("c2/Images")) : QString();
        document::COB cob = Creatures2Document();
        // snd1.wav is required and carried before the refused file. For the exclamation cases, a
        // missing snd1.wav afterwards shows that the refusal came before anything was written.
        cob.AddRequiredFile("snd1.wav");
        cob.AddEmbeddedFile("snd1.wav", Bytes("W"));
        if (!c.embedded.empty())
            cob.AddEmbeddedFile(c.embedded, Bytes("X"));
        cob.AddRequiredFile(c.required);
        EXPECT_FALSE(editor::InstallRequiredFiles(cob, games));
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().title, "Zephyd");
        EXPECT_EQ(boxes.Last().icon, c.icon);
        if (c.icon == platform::MessageIcon::Exclamation) {
            EXPECT_EQ(ReadFileOrMissing(SoundPath("snd1.wav")), "<missing>") << "checked before anything is written";
        }
        // With a refused file, neither a whole injection nor a remover injection sends anything,
        // as the empty log at the end confirms.
        editor::InjectCOB(cob, games);
        editor::InjectScripts(cob, ScriptList::Remover, {}, 1, games);
        // Deletes any snd1.wav that was written, so the next case starts without it.
        std::remove(SoundPath("snd1.wav").c_str());
    }
    EXPECT_TRUE(game.LoggedMacros().empty());
    // No "evil.wav" appears in the folder above the sounds folder.
    EXPECT_EQ(ReadFileOrMissing(testsupport::SandboxPath("c2/evil.wav")), "<missing>");
}

// A folder as system.reg writes it: backslashes and quotes escaped.
std::string RegistryText(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

TEST_F(GameInjection, AGameFolderFromTheWinePrefixIsResolvedWithinItsDriveOrRefused)
{
    // Builds a prefix with a drive folder and a c: link in dosdevices that points to ../drive_c.
    // The remove lets the symlink be created even when one is already there.
    const std::string prefix = testsupport::MakeSandboxFolder("wine");
    const std::string driveC = testsupport::MakeSandboxFolder("wine/drive_c");
    testsupport::MakeSandboxFolder("wine/dosdevices");
    std::filesystem::remove(prefix + "/dosdevices/c:");
    std::filesystem::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    testsupport::MakeSandboxFolder("wine/drive_c/outside");
    // The same-named folder outside the prefix, which each case checks at the end is still empty.
    testsupport::MakeSandboxFolder("outside"); // where "C:\..\..\outside" led out of the prefix
    const std::string work = testsupport::MakeSandboxFolder("work");
    const QString previousFolder = QDir::currentPath();
    // Moves the current folder to an empty folder, so that anything written relative to it would
    // show up.
    QDir::setCurrent(QString::fromStdString(work));
    // "C:\..\..\outside\" climbs past the drive root yet lands in drive_c/outside, as does the
    // lowercase "c:". A drive with no link, a drive-relative path, a relative path and a network
    // path are all refused.
    const struct {
        std::string sounds;
        std::string writtenTo; // "" when nothing may be written
    } cases[] = {
        {"C:\\..\\..\\outside\\", driveC + "/outside/bars.wav"},
        {"c:\\outside", driveC + "/outside/bars.wav"},
        {"D:\\Creatures 2\\Sounds\\", ""},
        {"C:Sounds\\", ""},
        {"Sounds\\", ""},
        {"\\\\server\\Sounds\\", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.sounds);
        boxes.Clear();
        // Writes the registry file with the sounds folder escaped as system.reg stores it.
        // FindCreaturesInstallations then fills a fresh GameInstallations from it.
        testsupport::WriteSandboxFile("wine/system.reg",
                                      "WINE REGISTRY Version 2\n\n"
                                      "[Software\\\\CyberLife Technology\\\\Creatures 2\\\\1.0] 1\n"
                                      "\"Sounds Directory\"=\"" + RegistryText(test.sounds) + "\"\n");
        scripting::GameInstallations found;
        editor::FindCreaturesInstallations(found);
        document::COB cob = Creatures2Document();
        cob.AddEmbeddedFile("bars.wav", Bytes("RIFF"));
        cob.AddRequiredFile("bars.wav");
        if (test.writtenTo.empty()) {
            EXPECT_FALSE(editor::InstallRequiredFiles(cob, found));
            ASSERT_EQ(boxes.Messages().size(), 1u);
            EXPECT_EQ(boxes.Last().text, "The Creatures 2 sounds folder \"" + test.sounds +
                                             "\" could not be found, so 'bars.wav' cannot be installed.");
        } else {
            EXPECT_TRUE(editor::InstallRequiredFiles(cob, found));
            EXPECT_EQ(ReadFileOrMissing(test.writtenTo), "RIFF");
            std::filesystem::remove(test.writtenTo);
            EXPECT_TRUE(boxes.Empty());
        }
        // No case writes into the current folder or into the folder outside the prefix.
        EXPECT_EQ(testsupport::NamesInFolder(work), std::vector<std::string>{});
        EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("outside")), std::vector<std::string>{});
    }
    QDir::setCurrent(previousFolder);
}

TEST_F(GameInjection, ACopyThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so writing the copy fails.
    games.Creatures2SoundsDirectory = QString::fromStdString(testsupport::SandboxPath("c2/NoSuchFolder"));
    document::COB cob = Creatures2Document();
    cob.AddEmbeddedFile("snd1.wav", Bytes("W"));
    cob.AddRequiredFile("snd1.wav");
    EXPECT_FALSE(editor::InstallRequiredFiles(cob, games));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().title, "Extracting File...");
    const std::string start = "Could not extract agent data to '" + testsupport::SandboxPath("c2/NoSuchFolder/snd1.wav") + "':\n\n";
    // The box starts with the target path and a blank line. rfind at position 0 checks only that
    // start, so whatever text follows it is not checked.
    EXPECT_EQ(boxes.Last().text.rfind(start, 0), 0u) << boxes.Last().text;
}

TEST_F(GameInjection, TheRemoverGoesAlone)
{
    StartGame(2);
    document::COB cob = Creatures2Document();
    cob.AddRequiredFile("gone.wav");
    // SendRemover sends only the remover, without the required-file step, so the missing gone.wav
    // is not reported.
    editor::SendRemover(cob);
    EXPECT_EQ(game.LoggedMacros(), (Macros{"enum 2 21 1,kill targ,next"}));
    EXPECT_TRUE(boxes.Empty()) << "no required-file step";

    // The remover list's Inject button installs the required files first.
    editor::InjectScripts(cob, ScriptList::Remover, {}, 1, games);
    // The required-file step finds gone.wav neither carried nor present and stops before the
    // remover goes, so the log still holds one macro.
    EXPECT_EQ(game.LoggedMacros().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not find required file: gone.wav");
}

TEST_F(GameInjection, WithoutAGameEverySendReportsAndTheInjectionGoesOn)
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(1);
    cob.AddObjectScript("scrp 2 1 1 1");
    cob.AddInstallScript("inst");
    // No game is running: each of the three sends (object script, install script and "sys: wtop")
    // shows a box, and the next send is still tried.
    editor::InjectCOB(cob, games);
    EXPECT_EQ(boxes.Messages().size(), 3u);
}

// A script of comments alone has no command to send: it is left out, never
// sent as an empty macro, and the status line says so. An empty script goes
// as ever.
TEST_F(GameInjection, AScriptOfCommentsAloneIsLeftOut)
{
    StartGame(1);
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(1);
    // Both lines are comments, one starting with "*" and the other with "'", so the script has no
    // command.
    cob.AddObjectScript("* to be written\r\n' later");
    cob.AddObjectScript("scrp 2 1 1 2\r\nendm");
    cob.AddInstallScript("");
    std::vector<QString> status;
    editor::InjectCOB(cob, games, [&status](const QString& text) { status.push_back(text); });
    // The comment-only script is left out, while the empty install script goes as an empty macro.
    EXPECT_EQ(game.LoggedMacros(), (Macros{"scrp 2 1 1 2,endm", "", "sys: wtop"}));
    EXPECT_TRUE(boxes.Empty());
    ASSERT_FALSE(status.empty());
    // Four counts both object scripts, the install script and "sys: wtop"; three went and one was
    // left out.
    EXPECT_EQ(status.back(), QStringLiteral("Sent 3 of 4 to Creatures 1 (1 of comments alone left out)."));

    status.clear();
    // The selection {0} names only the comment-only script, so nothing is sent and the log keeps
    // its three macros.
    editor::InjectScripts(cob, ScriptList::Object, {0}, 2, games,
                          [&status](const QString& text) { status.push_back(text); });
    EXPECT_EQ(game.LoggedMacros().size(), 3u);
    EXPECT_EQ(status.back(), QStringLiteral("Sent 0 of 1 to Creatures 1 (1 of comments alone left out)."));
}
