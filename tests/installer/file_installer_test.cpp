/*
 * Tests FileInstaller, which puts each file of a package into the folder for its kind and asks a
 * callback before replacing an existing file. The tests show .cob and .rcb files going to the cob
 * folder, .spr and .s16 to the sprite folder, .wav to the sound folder and .txt to the text
 * folder. Problems are told in message boxes, which the fixture's recorder catches. The fixture
 * makes one sandbox folder for each role. Installer() returns an installer whose question callback
 * records each name it is asked and hands out the queued answers in order.
 */
#include "installer/file_installer.h"

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <thread>

using namespace installer;
using package::Package;

namespace {

class FileInstallerTest : public testing::Test {
protected:
    FileInstallerTest()
    {
        // Makes one folder for each role, named folder0, folder1 and so on, each ending in a slash
        // so file names can be appended directly; the result of mkdir is not checked.
        for (int role = 0; role < FolderRoleCount; ++role) {
            folders[role] = testsupport::SandboxPath(std::string("folder") + char('0' + role)) + "/";
            ::mkdir(folders[role].c_str(), 0700);
        }
    }

    FileInstaller Installer()
    {
        return FileInstaller(folders, [this](const std::string& name) {
            asked.push_back(name);
            // With no answer queued the callback returns 0, which QuestionThatCannotBeAskedIsFatal
            // shows the installer takes as a question that failed.
            if (answers.empty())
                return 0;
            // Answers are used front first, so the queue gives one answer for each question, in
            // the order the questions come.
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }

    // Puts "old" at the target, so a test can tell a kept file from a replaced one.
    void Existing(int role, const std::string& name)
    {
        ASSERT_TRUE(platform::WriteFileAtomically(folders[role] + name, "old"));
    }

    FolderSet folders;
    std::vector<int> answers;
    // Each name the installer asked about, in the order asked.
    std::vector<std::string> asked;
    platform::MessageRecorder boxes;
};

Package WithFiles(std::vector<package::PackageFile> files)
{
    Package package;
    package.Files = std::move(files);
    return package;
}

} // namespace

TEST_F(FileInstallerTest, EveryKindGoesToItsFolder)
{
    // read.txt has empty data and "ab" has no extension, so the set covers an empty file and a
    // name with no kind.
    const Package package = WithFiles({{"fish.cob", "cob"},
                                       {"FISH.RCB", "rcb"},
                                       {"fish.spr", "spr"},
                                       {"fish.s16", "s16"},
                                       {"fish.wav", "wav"},
                                       {"read.txt", ""},
                                       {"notes.doc", "doc"},
                                       {"ab", "short"}});
    std::vector<int> progress;
    EXPECT_EQ(Installer().InstallFiles(package, [&](int index) { progress.push_back(index); }),
              InstallOutcome::Complete);
    // Progress reports every index, including the two files that are skipped (6 and 7).
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The skipped files are gathered into a single box that lists their names one per line, in
    // package order.
    EXPECT_EQ(boxes.Last().text, "These files were not installed, since there is no folder for their kind "
                                 "(only .cob, .rcb, .spr, .s16, .wav and .txt files are installed):\n\nnotes.doc\nab");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(boxes.Last().title, "Deployra");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "fish.cob"), "cob");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "FISH.RCB"), "rcb");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SpriteFolder] + "fish.spr"), "spr");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SpriteFolder] + "fish.s16"), "s16");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SoundFolder] + "fish.wav"), "wav");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[TextFolder] + "read.txt"), "");
    for (const auto& folder : folders)
        EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "notes.doc"), "<missing>");
}

TEST_F(FileInstallerTest, AFolderPartIsDroppedAndTheFileLandsInTheFolderOfItsKind)
{
    // Folder parts are cut at both slashes and backslashes, even when the two are mixed, so
    // "..\..\escape.wav" lands inside the sound folder and never two levels above it.
    const Package package = WithFiles({{"objects\\fish.cob", "cob"},
                                       {"art/fish.s16", "s16"},
                                       {"..\\..\\escape.wav", "wav"},
                                       {"C:\\games/docs\\read.txt", "txt"},
                                       {"objects\\", "no name"}});
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Complete);
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "fish.cob"), "cob");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SpriteFolder] + "fish.s16"), "s16");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SoundFolder] + "escape.wav"), "wav");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[TextFolder] + "read.txt"), "txt");
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("escape.wav")), "<missing>");
    // A name that ends in its folder part has no kind, so it is left out and named.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("\nobjects\\"), std::string::npos) << boxes.Last().text;
}

TEST_F(FileInstallerTest, NamesThatAreNotPlainRefuseTheWholeInstallation)
{
    // A drive colon, a tab or a bell, whether in the bare name or after a folder part, refuses the
    // whole package.
    for (const char* name : {"c:fish.wav", "sub/c:fish.wav", "tab\t.txt", "sub\\tab\t.txt", "bell\x07.cob"}) {
        boxes.Clear();
        const Package package = WithFiles({{"good.cob", "good"}, {name, "bad"}});
        EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Refused) << name;
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_NE(boxes.Last().text.find("not a plain file name"), std::string::npos);
        // good.cob comes first in the package and is still missing, so the names are checked
        // before anything is written.
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "good.cob"), "<missing>");
    }
}

TEST_F(FileInstallerTest, NoToAllKeepsEveryExistingFile)
{
    Existing(CobFolder, "a.cob");
    Existing(SpriteFolder, "b.spr");
    // A single NoToAll answer given for a.cob also keeps b.spr, with no second question; new.wav
    // has no existing file and is never asked about.
    answers = {static_cast<int>(OverwriteMode::NoToAll)};
    const Package package = WithFiles({{"a.cob", "new a"}, {"new.wav", "new"}, {"b.spr", "new b"}});
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Complete);
    EXPECT_EQ(asked, (std::vector<std::string>{"a.cob"}));
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "a.cob"), "old");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SpriteFolder] + "b.spr"), "old");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SoundFolder] + "new.wav"), "new");
}

TEST_F(FileInstallerTest, YesToAllReplacesEveryExistingFileAfterOneQuestion)
{
    Existing(CobFolder, "a.cob");
    Existing(SpriteFolder, "b.spr");
    answers = {static_cast<int>(OverwriteMode::YesToAll)};
    const Package package = WithFiles({{"a.cob", "new a"}, {"b.spr", "new b"}});
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Complete);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "a.cob"), "new a");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[SpriteFolder] + "b.spr"), "new b");
}

TEST_F(FileInstallerTest, YesAndNoAnswerOneFileEach)
{
    Existing(CobFolder, "a.cob");
    Existing(CobFolder, "b.cob");
    // Yes replaces a.cob and No keeps b.cob, and Mode() afterwards holds the last answer given,
    // No.
    answers = {static_cast<int>(OverwriteMode::Yes), static_cast<int>(OverwriteMode::No)};
    const Package package = WithFiles({{"a.cob", "new a"}, {"b.cob", "new b"}});
    auto installer = Installer();
    EXPECT_EQ(installer.InstallFiles(package), InstallOutcome::Complete);
    EXPECT_EQ(asked, (std::vector<std::string>{"a.cob", "b.cob"}));
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "a.cob"), "new a");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "b.cob"), "old");
    EXPECT_EQ(installer.Mode(), OverwriteMode::No);
}

TEST_F(FileInstallerTest, QuestionThatCannotBeAskedIsFatal)
{
    Existing(CobFolder, "a.cob");
    const Package package = WithFiles({{"a.cob", "new a"}, {"later.txt", "later"}});
    // No answers are queued, so the callback returns 0 for a.cob and the installation stops there:
    // later.txt is never written.
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::QuestionFailed);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Fatal error.");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[TextFolder] + "later.txt"), "<missing>");
}

TEST_F(FileInstallerTest, WriteErrorStopsAndSaysWhatHappened)
{
    // The sprite folder points at a path that does not exist, so b.spr fails with ENOENT after
    // a.cob has been written and before c.txt is.
    folders[SpriteFolder] = testsupport::SandboxPath("gone") + "/";
    const Package package = WithFiles({{"a.cob", "a"}, {"b.spr", "b"}, {"c.txt", "c"}});
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::WriteFailed);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The box reads "Could not extract file!", a blank line, then the full target path, a colon,
    // the reason and a full stop.
    EXPECT_EQ(boxes.Last().text, "Could not extract file!\n\n" + folders[SpriteFolder] +
                                     "b.spr: " + platform::SystemErrorText(ENOENT) + ".");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Critical);
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "a.cob"), "a");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[TextFolder] + "c.txt"), "<missing>");
}

// Many files, more than are written ahead of the one whose turn it is.
Package ManyFiles(int count)
{
    // Every third file (i % 3 == 2) is a .wav and the rest are .cob files; file i holds 100 + 37·i
    // bytes of the letter 'a' + i % 26. For example, index 2 is file2.wav with 174 bytes of 'c'.
    Package package;
    for (int i = 0; i < count; ++i)
        package.Files.push_back({"file" + std::to_string(i) + (i % 3 == 2 ? ".wav" : ".cob"),
                                 std::string(static_cast<std::size_t>(100 + 37 * i), static_cast<char>('a' + i % 26))});
    return package;
}

// A failure in the middle stops the installation there: the files before it
// are in place, none after it, the player sees the progress up to it and one
// box, whichever way it failed.
TEST_F(FileInstallerTest, AFailureAmongManyFilesStopsThereAsIfWrittenOneByOne)
{
    // The failing file is index 50, the 51st counted from one, as the reason text says.
    constexpr int kFiles = 120;
    constexpr std::size_t kFailing = 50;
    Package package = ManyFiles(kFiles);
    package.Files[kFailing].Name = "failing.txt"; // the only text: its folder may be missing
    const std::string missingFolder = testsupport::SandboxPath("gone") + "/";
    struct Case {
        const char* how;
        bool dataFails;
        bool folderMissing;
        bool targetIsAFolder;
        std::string reason;
    };
    // The three ways to fail: the data source refuses, the text folder is missing (ENOENT), or a
    // folder stands at the target's name (EISDIR).
    const Case cases[] = {
        {"the data cannot be taken out", true, false, false, "the data of file 51 cannot be decompressed"},
        {"its folder is missing", false, true, false, platform::SystemErrorText(ENOENT)},
        {"a folder has its name", false, false, true, platform::SystemErrorText(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from freshly made folders under "run", so files from an earlier case
        // cannot make it pass.
        std::filesystem::remove_all(testsupport::SandboxPath("run"));
        FolderSet run = folders;
        for (int role = 0; role < FolderRoleCount; ++role) {
            run[role] = testsupport::SandboxPath("run/" + std::to_string(role)) + "/";
            std::filesystem::create_directories(run[role]);
        }
        if (c.folderMissing)
            run[TextFolder] = missingFolder;
        const std::string failingTarget = run[TextFolder] + package.Files[kFailing].Name;
        if (c.targetIsAFolder)
            std::filesystem::create_directories(failingTarget);
        // A file after the failure that would be replaced stays as it was.
        ASSERT_TRUE(platform::WriteFileAtomically(run[CobFolder] + package.Files[kFailing + 1].Name, "old"));

        boxes.Clear();
        std::vector<int> progress;
        // YesToAll means index 51, pre-written as "old", would be replaced if the installer wrote
        // anything past the failure.
        FileInstaller installer(run, [](const std::string&) { return static_cast<int>(OverwriteMode::YesToAll); });
        // Fails only for index 50 and only in the first case; every other index gets its data
        // through GiveInPieces.
        const FileDataSource data = [&](std::size_t index, package::FileBuffers&, const package::PieceSink& sink,
                                        std::string& problem) {
            if (c.dataFails && index == kFailing) {
                problem = "the data of file 51 cannot be decompressed";
                return false;
            }
            return package::GiveInPieces(package.Files[index].Data, sink);
        };
        EXPECT_EQ(installer.InstallFiles(package, data, [&](int index) { progress.push_back(index); }),
                  InstallOutcome::WriteFailed);

        // Progress covers indices 0 through 50, 51 entries: the failing file is reported before it
        // fails.
        std::vector<int> upToTheFailure(kFailing + 1);
        std::iota(upToTheFailure.begin(), upToTheFailure.end(), 0);
        EXPECT_EQ(progress, upToTheFailure);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Could not extract file!\n\n" + failingTarget + ": " + c.reason + ".");
        std::vector<std::string> cobs;
        std::vector<std::string> sounds;
        for (std::size_t i = 0; i < kFailing; ++i) {
            const std::string& name = package.Files[i].Name;
            const bool sound = name.ends_with(".wav");
            (sound ? sounds : cobs).push_back(name);
            // Every file before the failure must hold its full data, in the sound folder if it is
            // a .wav and in the cob folder otherwise.
            EXPECT_EQ(testsupport::ReadFileOrMissing(run[sound ? SoundFolder : CobFolder] + name), package.Files[i].Data)
                << name;
        }
        // Index 51 is file51.cob (51 % 3 == 0), already present as "old", so it belongs in the
        // expected cob listing.
        cobs.push_back(package.Files[kFailing + 1].Name);
        std::sort(cobs.begin(), cobs.end());
        std::sort(sounds.begin(), sounds.end());
        // A leftover temporary file, or any file past the failure, would make the listing differ.
        EXPECT_EQ(testsupport::NamesInFolder(run[CobFolder]), cobs) << "nothing after the failure, no temporaries";
        EXPECT_EQ(testsupport::NamesInFolder(run[SoundFolder]), sounds);
        // When the text folder is missing there is nothing to list; when the target is a folder,
        // that folder is the only entry.
        if (!c.folderMissing) {
            EXPECT_EQ(testsupport::NamesInFolder(run[TextFolder]),
                      c.targetIsAFolder ? std::vector<std::string>{"failing.txt"} : std::vector<std::string>{});
        }
        EXPECT_EQ(testsupport::ReadFileOrMissing(run[CobFolder] + package.Files[kFailing + 1].Name), "old");
    }
}

// Files are taken out a few at a time, ahead of the one whose turn it is; one
// whose target exists is taken out only once the answer says it is replaced.
TEST_F(FileInstallerTest, DataAreTakenOutAFewAheadAndNeverForAFileThatIsKept)
{
    const Package package = ManyFiles(200);
    // Indices 12, 13 and 15 are all .cob files under ManyFiles (12 % 3 and 15 % 3 are 0, 13 % 3 is
    // 1).
    const std::vector<std::size_t> kept = {12, 13, 15}; // .cob files
    for (const std::size_t i : kept)
        Existing(CobFolder, package.Files[i].Name);
    // No keeps 12, and NoToAll given for 13 also keeps 15 without a question.
    answers = {static_cast<int>(OverwriteMode::No), static_cast<int>(OverwriteMode::NoToAll)};
    std::atomic<int> turn{0};
    std::atomic<int> furthestAhead{0};
    std::mutex mutex;
    std::vector<std::size_t> taken;
    const FileDataSource data = [&](std::size_t index, package::FileBuffers&, const package::PieceSink& sink,
                                    std::string&) {
        // How far past the file now in turn this call is; turn is the last index the progress
        // callback reported.
        const int ahead = static_cast<int>(index) - turn;
        // Raises furthestAhead to ahead when ahead is larger; a failed compare_exchange_weak
        // reloads seen, and the loop checks again.
        for (int seen = furthestAhead; ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead);) {
        }
        {
            // The mutex and atomics are there because the data source may be called from more than
            // one thread at once.
            std::lock_guard lock(mutex);
            taken.push_back(index);
        }
        return package::GiveInPieces(package.Files[index].Data, sink);
    };
    EXPECT_EQ(Installer().InstallFiles(package, data, [&](int index) { turn = index; }), InstallOutcome::Complete);
    EXPECT_EQ(asked, (std::vector<std::string>{package.Files[12].Name, package.Files[13].Name}));
    std::sort(taken.begin(), taken.end());
    std::vector<std::size_t> written;
    for (std::size_t i = 0; i < package.Files.size(); ++i) {
        if (std::find(kept.begin(), kept.end(), i) == kept.end())
            written.push_back(i);
    }
    // After sorting, the taken indices are exactly the written ones: each written file is taken
    // once and the kept ones never.
    EXPECT_EQ(taken, written) << "each written file once, the kept ones never";
    // hardware_concurrency may return 0, hence max with 1; with 4 threads the data source may run
    // at most 8 files ahead.
    EXPECT_LE(furthestAhead, static_cast<int>(2 * std::max(1u, std::thread::hardware_concurrency())));
    for (std::size_t i : written) {
        const int folder = package.Files[i].Name.ends_with(".wav") ? SoundFolder : CobFolder;
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[folder] + package.Files[i].Name), package.Files[i].Data);
    }
    for (const std::size_t i : kept)
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + package.Files[i].Name), "old");
}

// A package may hold two files of one name: the second is asked about once
// the first is in place, and the answer decides which one stays.
TEST_F(FileInstallerTest, TheSecondOfTwoFilesOfOneNameIsAskedAboutOnceTheFirstIsInPlace)
{
    // y.cob sits between the two x.cob entries, so the repeat comes after the first x.cob is
    // already in place.
    const Package package = WithFiles({{"x.cob", "first"}, {"y.cob", "y"}, {"x.cob", "second"}});
    for (const auto& [answer, kept] : {std::pair{OverwriteMode::Yes, "second"}, std::pair{OverwriteMode::No, "first"}}) {
        // Both targets are removed first, so only the repeat, not a file left from the previous
        // round, can raise the question.
        std::filesystem::remove(folders[CobFolder] + "x.cob");
        std::filesystem::remove(folders[CobFolder] + "y.cob");
        asked.clear();
        answers = {static_cast<int>(answer)};
        EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Complete);
        EXPECT_EQ(asked, (std::vector<std::string>{"x.cob"}));
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "x.cob"), kept);
    }
}

// The games run under Wine, which opens a file by name without regard to
// case: a file whose name differs only in case is the one replaced or kept,
// under the name it has, and never gets a second beside it.
TEST_F(FileInstallerTest, AnExistingFileIsFoundWithoutRegardToCaseAndKeepsItsName)
{
    struct Case {
        const char* existing;
        const char* packaged;
        OverwriteMode answer;
        const char* kept;
    };
    // The third case uses letters outside ASCII; the packaged name is turned from UTF-8 to CP1252
    // before it goes into the package.
    for (const Case& test : {Case{"existing.cob", "EXISTING.COB", OverwriteMode::Yes, "new"},
                             Case{"FISH.COB", "fish.cob", OverwriteMode::No, "old"},
                             Case{"Äpfel.cob", "äPFEL.cob", OverwriteMode::YesToAll, "new"}}) {
        SCOPED_TRACE(test.packaged);
        // The cob folder is emptied before each case, so only the file that the case seeds exists.
        std::filesystem::remove_all(folders[CobFolder]);
        std::filesystem::create_directory(folders[CobFolder]);
        Existing(CobFolder, test.existing);
        asked.clear();
        answers = {static_cast<int>(test.answer)};
        const Package package = WithFiles({{platform::Utf8ToCp1252(test.packaged), "new"}});
        EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Complete);
        // The question names the existing file under its own case, not the packaged name.
        EXPECT_EQ(asked, (std::vector<std::string>{test.existing}));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folders[CobFolder]))
            names.push_back(entry.path().filename().string());
        // Only one entry remains, under the existing name, whether the file was replaced or kept.
        EXPECT_EQ(names, (std::vector<std::string>{test.existing}));
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + test.existing), test.kept);
    }
}

TEST_F(FileInstallerTest, TwoEntriesWhoseNamesDifferOnlyInCaseAreAskedAboutLikeARepeat)
{
    const Package package = WithFiles({{"Dup.cob", "first"}, {"dup.COB", "second"}});
    for (const auto& [answer, kept] : {std::pair{OverwriteMode::Yes, "second"}, std::pair{OverwriteMode::No, "first"}}) {
        std::filesystem::remove_all(folders[CobFolder]);
        std::filesystem::create_directory(folders[CobFolder]);
        asked.clear();
        answers = {static_cast<int>(answer)};
        EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Complete);
        // The second entry is asked about under the name of the first, Dup.cob, and dup.COB never
        // appears beside it.
        EXPECT_EQ(asked, (std::vector<std::string>{"Dup.cob"}));
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "Dup.cob"), kept);
        EXPECT_FALSE(std::filesystem::exists(folders[CobFolder] + "dup.COB"));
    }
}
