/*
 * Drives BrowseForFolder with a scripted folder dialog and checks what is written back into the
 * caller's char buffer. The dialog is preselected with the buffer's start folder only when that
 * folder exists and the text is terminated within the buffer. A chosen folder replaces the start
 * folder without a trailing slash, though the root stays as "/". Cancelling, or a choice too long
 * for the buffer, leaves every byte of the buffer as it was.
 */
#include "utility/corvisk_binding.h"

#include "file_dialog_answerer.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using Buffer = std::array<char, 512>;

// Fills everything after the terminator with '#', so a write past the expected string shows in a
// whole-array comparison.
Buffer BufferHolding(const std::string& text)
{
    Buffer buffer;
    buffer.fill('#');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    return buffer;
}

} // namespace

TEST(FolderPickerBrowseForFolder, TheChosenFolderReplacesTheStartFolderWithoutTrailingSlash)
{
    const std::string start = testsupport::SandboxFolder();
    const std::string chosen = testsupport::SandboxPath("Sprites");
    std::filesystem::create_directory(chosen);
    platform::FileDialogAnswerer answerer;
    // The dialog answers with a trailing slash that the buffer must not keep.
    answerer.Choose(chosen + "/");
    Buffer buffer = BufferHolding(start);

    EXPECT_EQ(corvisk::BrowseForFolder(nullptr, "Select the sprites folder", buffer.data()), 1);
    EXPECT_STREQ(buffer.data(), chosen.c_str());
    ASSERT_EQ(answerer.Requests().size(), 1u);
    EXPECT_EQ(answerer.Last().kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(answerer.Last().title, "Select the sprites folder");
    // The start folder reaches the dialog as its file name.
    EXPECT_EQ(answerer.Last().fileName, start);
}

TEST(FolderPickerBrowseForFolder, AMissingStartFolderPreselectsNothingAndCancelLeavesTheBuffer)
{
    platform::FileDialogAnswerer answerer;
    answerer.Cancel();
    const Buffer before = BufferHolding(testsupport::SandboxPath("no/such/folder"));
    Buffer buffer = before;

    EXPECT_EQ(corvisk::BrowseForFolder(nullptr, "Folder", buffer.data()), 0);
    EXPECT_EQ(buffer, before);
    ASSERT_EQ(answerer.Requests().size(), 1u);
    EXPECT_EQ(answerer.Last().fileName, "");
}

TEST(FolderPickerBrowseForFolder, TheRootStaysAsItIs)
{
    platform::FileDialogAnswerer answerer;
    answerer.Choose("/");
    Buffer buffer = BufferHolding("");
    EXPECT_EQ(corvisk::BrowseForFolder(nullptr, "", buffer.data()), 1);
    EXPECT_STREQ(buffer.data(), "/");
}

TEST(FolderPickerBrowseForFolder, APathTooLongForTheBufferLeavesTheStartFolder)
{
    platform::FileDialogAnswerer answerer;
    // The answer is longer than kFolderBufferSize, so it cannot fit, yet the call still returns 1.
    answerer.Choose("/" + std::string(corvisk::kFolderBufferSize, 'x'));
    const Buffer before = BufferHolding(testsupport::SandboxFolder());
    Buffer buffer = before;
    EXPECT_EQ(corvisk::BrowseForFolder(nullptr, "Folder", buffer.data()), 1);
    EXPECT_EQ(buffer, before);
}

TEST(FolderPickerBrowseForFolder, AStartFolderWithoutItsZeroIsReadOnlyWithinTheBuffer)
{
    platform::FileDialogAnswerer answerer;
    answerer.Cancel();
    // Exactly kFolderBufferSize bytes with no zero: reading must stop at the end, and this text
    // counts as no start folder.
    std::array<char, corvisk::kFolderBufferSize> buffer;
    buffer.fill('a');
    EXPECT_EQ(corvisk::BrowseForFolder(nullptr, "Folder", buffer.data()), 0);
    EXPECT_EQ(answerer.Last().fileName, "");
}
