#include "platform/file_dialog.h"
#include "platform/file_dialog_answerer.h"

#include <gtest/gtest.h>

namespace {

using platform::FileDialogKind;
using platform::FileDialogRequest;

TEST(FileDialogAnswerer, AnswersInOrderAndKeepsRequests)
{
    platform::FileDialogAnswerer answerer;
    answerer.Choose("/tmp/a.cob", 2);
    answerer.Cancel();
    answerer.ChooseMany({"/tmp/x.wav", "/tmp/y.wav"});

    FileDialogRequest open;
    open.title = "Open COB";
    open.filter = "COB Files (*.cob)|*.cob|All Files (*.*)|*.*";
    auto first = platform::ShowFileDialog(open);
    ASSERT_TRUE(first.accepted);
    EXPECT_EQ(first.Path(), "/tmp/a.cob");
    EXPECT_EQ(first.filterIndex, 2);

    EXPECT_FALSE(platform::ShowFileDialog(open).accepted);
    EXPECT_EQ(platform::ShowFileDialog(open).paths.size(), 2u);
    EXPECT_FALSE(platform::ShowFileDialog(open).accepted) << "an unscripted dialog is cancelled";

    ASSERT_EQ(answerer.Requests().size(), 4u);
    EXPECT_EQ(answerer.Requests()[0].title, "Open COB");
}

TEST(FileDialog, WithoutHandlerIsCancelled)
{
    FileDialogRequest folder;
    folder.kind = FileDialogKind::Folder;
    EXPECT_FALSE(platform::ShowFileDialog(folder).accepted);
}

TEST(FileDialog, ParsesTheFilterIntoPairs)
{
    const auto filters = platform::ParseFileFilter("Sprites (*.spr;*.s16)|*.spr;*.s16|All Files|*.*");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Sprites (*.spr;*.s16)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.spr", "*.s16"}));
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(platform::ParseFileFilter("").empty());
    EXPECT_TRUE(platform::ParseFileFilter("dangling").empty());
}

} // namespace
