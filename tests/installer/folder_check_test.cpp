/*
 * Tests the check a typed install folder goes through: trimming one trailing separator, passing an
 * existing folder without a word, refusing a plain file, and asking before creating a missing
 * folder. Each test holds a MessageRecorder, which captures every message box CheckFolder shows
 * and gives it the answer the test has set. The sandbox gives each test its own folders.
 */
#include "installer/folder_check.h"

#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using platform::MessageAnswer;

namespace {

// Checks the disk directly with stat and S_ISDIR, apart from CheckFolder. A failing stat, as for a
// missing path, gives false.
bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

TEST(FolderCheck, OneTrailingSeparatorComesOff)
{
    // Only one separator comes off, so "/a//" keeps one. The root "/" stays whole rather than
    // becoming empty, and the empty path stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/", "/a/b"}, {"/a/b", "/a/b"}, {"/a//", "/a/"}, {"/", "/"}, {"", ""}};
    for (const auto& [typed, folder] : cases)
        EXPECT_EQ(WithoutTrailingSeparator(typed), folder) << typed;
}

TEST(FolderCheck, ExistingFolderPassesSilently)
{
    platform::MessageRecorder boxes;
    EXPECT_TRUE(CheckFolder(testsupport::SandboxFolder()));
    EXPECT_TRUE(boxes.Empty());
}

TEST(FolderCheck, FileIsNotAFolder)
{
    platform::MessageRecorder boxes;
    const std::string file = testsupport::SandboxPath("file");
    ASSERT_TRUE(platform::WriteFileAtomically(file, "x"));
    EXPECT_FALSE(CheckFolder(file));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, file + " is not a folder.");
    EXPECT_EQ(boxes.Last().title, "Deployra");
}

TEST(FolderCheck, MissingFolderIsCreatedOnlyWhenThePlayerAgrees)
{
    platform::MessageRecorder boxes;
    const std::string folder = testsupport::SandboxPath("new");
    // With Cancel the question is still asked, but nothing is created.
    boxes.Answer(MessageAnswer::Cancel);
    EXPECT_FALSE(CheckFolder(folder));
    EXPECT_FALSE(IsFolder(folder));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, folder + " does not exist, shall I create it?");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::OKCancel);
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Question);

    // A second call asks again, which makes two recorded boxes, and creates the folder this time.
    boxes.Answer(MessageAnswer::OK);
    EXPECT_TRUE(CheckFolder(folder));
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_EQ(boxes.Messages().size(), 2u);
}

TEST(FolderCheck, FolderWhoseParentIsMissingTooIsNotCreated)
{
    const std::string deep = testsupport::SandboxPath("a/b");
    // CheckFolder makes only the last level, so agreeing still fails when "a" is missing or the
    // path is empty. The second box names the path that was not found.
    for (const std::string& folder : {deep, std::string()}) {
        // The recorder is made inside the loop, so each case counts only its own two boxes.
        platform::MessageRecorder boxes;
        boxes.Answer(MessageAnswer::OK);
        EXPECT_FALSE(CheckFolder(folder));
        ASSERT_EQ(boxes.Messages().size(), 2u);
        EXPECT_EQ(boxes.Messages()[0].text, folder + " does not exist, shall I create it?");
        EXPECT_EQ(boxes.Messages()[1].text, "Path to " + folder + " was not found.");
    }
}
