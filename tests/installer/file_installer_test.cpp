#include "installer/file_installer.h"

#include "platform/file_io.h"
#include "platform/message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using packager::Package;

namespace {

class FileInstallerTest : public testing::Test {
protected:
    FileInstallerTest()
    {
        for (int role = 0; role < FolderRoleCount; ++role) {
            folders[role] = testsupport::SandboxPath(std::string("folder") + char('0' + role)) + "/";
            ::mkdir(folders[role].c_str(), 0700);
        }
    }

    FileInstaller Installer()
    {
        return FileInstaller(folders, [this](const std::string& name) {
            asked.push_back(name);
            if (answers.empty())
                return 0;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }

    void Existing(int role, const std::string& name)
    {
        ASSERT_TRUE(platform::WriteFileAtomically(folders[role] + name, "old"));
    }

    FolderSet folders;
    std::vector<int> answers;
    std::vector<std::string> asked;
    platform::MessageRecorder boxes;
};

Package WithFiles(std::vector<packager::PackageFile> files)
{
    Package package;
    package.Files = std::move(files);
    return package;
}

} // namespace

TEST_F(FileInstallerTest, EveryKindGoesToItsFolder)
{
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
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(boxes.Messages().size(), 1u);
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

TEST_F(FileInstallerTest, NamesThatAreNotPlainRefuseTheWholeInstallation)
{
    for (const char* name : {"../escape.cob", "sub/fish.cob", "sub\\fish.spr", "c:fish.wav", "tab\t.txt"}) {
        boxes.Clear();
        const Package package = WithFiles({{"good.cob", "good"}, {name, "bad"}});
        EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::Refused) << name;
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_NE(boxes.Last().text.find("not a plain file name"), std::string::npos);
        EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "good.cob"), "<missing>");
    }
    EXPECT_EQ(testsupport::ReadFileOrMissing(testsupport::SandboxPath("escape.cob")), "<missing>");
}

TEST_F(FileInstallerTest, NoToAllKeepsEveryExistingFile)
{
    Existing(CobFolder, "a.cob");
    Existing(SpriteFolder, "b.spr");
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
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::QuestionFailed);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Fatal error.");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[TextFolder] + "later.txt"), "<missing>");
}

TEST_F(FileInstallerTest, WriteErrorStopsAndSaysWhatHappened)
{
    folders[SpriteFolder] = testsupport::SandboxPath("gone") + "/";
    const Package package = WithFiles({{"a.cob", "a"}, {"b.spr", "b"}, {"c.txt", "c"}});
    EXPECT_EQ(Installer().InstallFiles(package), InstallOutcome::WriteFailed);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not extract file!\n\n" + folders[SpriteFolder] +
                                     "b.spr: " + platform::SystemErrorText(ENOENT) + ".");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Critical);
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "a.cob"), "a");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[TextFolder] + "c.txt"), "<missing>");
}

TEST_F(FileInstallerTest, EachFilesDataIsTakenJustBeforeItIsWritten)
{
    const Package listing = WithFiles({{"one.cob", ""}, {"two.spr", ""}, {"three.cob", ""}});
    std::vector<std::string> presentWhenAsked;
    const FileDataSource data = [&](std::size_t index, std::string& bytes, std::string& problem) {
        presentWhenAsked.push_back(testsupport::ReadFileOrMissing(folders[CobFolder] + "one.cob") + "/" +
                                   testsupport::ReadFileOrMissing(folders[SpriteFolder] + "two.spr"));
        if (index == 2) {
            problem = "the data of file 3 cannot be decompressed";
            return false;
        }
        bytes = "data " + std::to_string(index);
        return true;
    };
    EXPECT_EQ(Installer().InstallFiles(listing, data), InstallOutcome::WriteFailed);
    EXPECT_EQ(presentWhenAsked,
              (std::vector<std::string>{"<missing>/<missing>", "data 0/<missing>", "data 0/data 1"}));
    EXPECT_EQ(boxes.Last().text, "Could not extract file!\n\n" + folders[CobFolder] +
                                     "three.cob: the data of file 3 cannot be decompressed.");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folders[CobFolder] + "three.cob"), "<missing>");
}
